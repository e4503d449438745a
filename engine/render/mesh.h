#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Vertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0, 0};
};

// A range of the index list drawn with one material slot.
struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

struct MeshBounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    // The box of this box after an affine transform.
    MeshBounds transformed(const Mat4& m) const;
};

// Triangles with positions, normals and texture coordinates, split into sub-meshes (one
// material each). Outward faces wind counter-clockwise about their normal: (b-a)x(c-a) points
// out. Backends cache uploaded copies by id and re-upload when the version changes.
class Mesh {
  public:
    Mesh();
    explicit Mesh(std::string name);
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // empty: one sub-mesh over all indices

    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }
    // Call after editing vertices or indices: refreshes the bounds and the version.
    void markChanged();

    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh subMesh(int index) const;
    uint32_t triangleCount(int subMeshIndex) const { return subMesh(subMeshIndex).indexCount / 3; }
    const MeshBounds& bounds() const { return bounds_; }

    // Smooth normals from the triangles, weighted by area.
    void recalculateNormals();
    // The first problem that would make the mesh unsafe to draw (an index past the vertices,
    // a sub-mesh past the indices, a count not a multiple of three); empty when sound.
    std::string validate() const;

  private:
    uint64_t id_;
    uint32_t version_ = 1;
    MeshBounds bounds_;
};

}  // namespace engine
