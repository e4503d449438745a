/*
 * Compares vectors and rotations within a tolerance, counts a transform's ancestors and removes a
 * pointer from a list, keeping no state.
 */
#pragma once
// Small helpers shared by the physics world's sources.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/transform.h"

namespace engine::physics_detail {

inline bool nearlyEqual(const Vec3& a, const Vec3& b, float eps) {
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps;
}
inline bool nearlyEqual(const Quat& a, const Quat& b, float eps) {
    // q and -q are the same rotation, so dot products of 1 and -1 must both match.
    return std::abs(std::abs(glm::dot(a, b)) - 1.0f) <= eps;
}

inline int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

template <class T>
void eraseValue(std::vector<T*>& v, T* value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace engine::physics_detail
