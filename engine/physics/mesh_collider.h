#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

// A collider made of triangles given as vertices and indices (three per triangle), in the
// object's space. A concave mesh is for static and kinematic objects; a moving body needs
// the convex form, which wraps the vertices in their convex hull.
class MeshCollider : public Collider {
  public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vec3> vertices, std::vector<uint32_t> indices, bool convex = false)
        : vertices_(std::move(vertices)), indices_(std::move(indices)), convex_(convex) {}

    void setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    // Triangles of the built shape that were usable (bad indices are reported and skipped).
    int triangleCount() const { return builtTriangles_; }

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;
    float shapeVolume() const override { return builtVolume_; }
    Vec3 closestPointInShape(const Vec3& p) const override;

  private:
    std::unique_ptr<btCollisionShape> buildConcave(const std::vector<Vec3>& scaled);
    std::unique_ptr<btCollisionShape> buildConvex(const std::vector<Vec3>& scaled);

    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
    bool convex_ = false;
    // Scaled triangles of the built shape, for volume and closest points.
    std::vector<Vec3> builtVertices_;
    std::vector<uint32_t> builtIndices_;
    int builtTriangles_ = 0;
    float builtVolume_ = 0;
};

}  // namespace engine
