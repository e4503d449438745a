#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_areas.h"

namespace engine {

// The static world a navigation mesh is baked from: a triangle soup in world space, each
// triangle tagged with its area. Boxes and meshes from the level are added as triangles.
class NavGeometry {
  public:
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, int area = kNavWalkableArea);
    // Indexed triangles; indices count from the first of the given vertices.
    void addMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                 const Mat4& toWorld = Mat4(1.0f), int area = kNavWalkableArea);
    // A box of the given half extents, posed in world space.
    void addBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation = identityQuat(),
                int area = kNavWalkableArea);
    // A capsule between the centres of its end spheres (equal centres give a sphere), as a
    // low-poly hull: enough for walking round it and on top of it.
    void addCapsule(const Vec3& bottom, const Vec3& top, float radius, int area = kNavWalkableArea);
    void append(const NavGeometry& other);
    void clear();

    bool empty() const { return areas_.empty(); }
    int triangleCount() const { return static_cast<int>(areas_.size()); }
    // x, y, z per vertex; three vertex indices per triangle; one area per triangle.
    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<uint8_t>& areas() const { return areas_; }
    // Bounds of all vertices; both are zero when empty.
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }

  private:
    int addVertex(const Vec3& v);

    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<uint8_t> areas_;
    Vec3 boundsMin_{0, 0, 0};
    Vec3 boundsMax_{0, 0, 0};
};

}  // namespace engine
