#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

// A capsule's tessellation worked out once: the unit directions of its vertices from their
// cap centres, their texture coordinates and its triangles. Placing a capsule between two
// points is then one rotation per vertex, with no trigonometry, so a drawer that rebuilds many
// capsules every frame (the limbs of skeletons) pays only for the vertices it writes.
class CapsuleTessellation {
  public:
    CapsuleTessellation(int segments, int capRings);

    int segments() const { return segments_; }
    int capRings() const { return capRings_; }
    size_t vertexCount() const { return directions_.size(); }
    // The triangles of one capsule, numbered from its first vertex.
    std::span<const uint32_t> indices() const { return indices_; }

    // Writes vertexCount() vertices of the capsule whose cap centres are a and b (a == b
    // gives a sphere). The first capRings + 1 rings belong to the cap at b.
    void place(std::span<Vertex> out, Vec3 a, Vec3 b, float radius) const;
    // Appends one capsule, its vertices and its triangles, to a mesh.
    void append(Mesh& out, Vec3 a, Vec3 b, float radius) const;

  private:
    int segments_;
    int capRings_;
    std::vector<Vec3> directions_;  // unit length: the offset from the cap centre and the normal
    std::vector<Vec2> uvs_;
    std::vector<uint32_t> indices_;
    size_t topVertices_;  // the vertices around b; the rest are around a
};

}  // namespace engine
