#include "engine/nav/nav_geometry.h"

#include <algorithm>

namespace engine {

int NavGeometry::addVertex(const Vec3& v) {
    if (vertices_.empty()) {
        boundsMin_ = boundsMax_ = v;
    } else {
        boundsMin_ = glm::min(boundsMin_, v);
        boundsMax_ = glm::max(boundsMax_, v);
    }
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return static_cast<int>(vertices_.size() / 3) - 1;
}

void NavGeometry::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, int area) {
    indices_.push_back(addVertex(a));
    indices_.push_back(addVertex(b));
    indices_.push_back(addVertex(c));
    areas_.push_back(static_cast<uint8_t>(std::clamp(area, 0, kNavAreaCount - 1)));
}

void NavGeometry::addMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                          const Mat4& toWorld, int area) {
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const Vec3& v : vertices) addVertex(Vec3(toWorld * Vec4(v, 1.0f)));
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A broken index would read outside the vertex list; such triangles are dropped.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        indices_.insert(indices_.end(), {base + a, base + b, base + c});
        areas_.push_back(static_cast<uint8_t>(std::clamp(area, 0, kNavAreaCount - 1)));
    }
}

void NavGeometry::addBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                         int area) {
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const Vec3 local((i & 1) ? halfExtents.x : -halfExtents.x,
                         (i & 2) ? halfExtents.y : -halfExtents.y,
                         (i & 4) ? halfExtents.z : -halfExtents.z);
        corners[i] = center + rotation * local;
    }
    // Each face as two triangles wound so that (b - a) x (c - a) points out of the box, the
    // orientation the walkable-slope test reads as "facing up" on the top face.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : kFaces) {
        const Vec3 faceCenter =
            (corners[f[0]] + corners[f[1]] + corners[f[2]] + corners[f[3]]) * 0.25f;
        const Vec3 normal = glm::cross(corners[f[1]] - corners[f[0]], corners[f[2]] - corners[f[0]]);
        const bool outward = glm::dot(normal, faceCenter - center) >= 0;
        const int b = outward ? f[1] : f[3], d = outward ? f[3] : f[1];
        addTriangle(corners[f[0]], corners[b], corners[f[2]], area);
        addTriangle(corners[f[0]], corners[f[2]], corners[d], area);
    }
}

void NavGeometry::append(const NavGeometry& other) {
    const int base = static_cast<int>(vertices_.size() / 3);
    for (size_t i = 0; i + 2 < other.vertices_.size(); i += 3) {
        addVertex(Vec3(other.vertices_[i], other.vertices_[i + 1], other.vertices_[i + 2]));
    }
    for (int index : other.indices_) indices_.push_back(base + index);
    areas_.insert(areas_.end(), other.areas_.begin(), other.areas_.end());
}

void NavGeometry::clear() {
    vertices_.clear();
    indices_.clear();
    areas_.clear();
    boundsMin_ = boundsMax_ = Vec3(0);
}

}  // namespace engine
