#pragma once
#include <limits>

#include "engine/core/math.h"

namespace engine {

class Collider;
class RigidBody;
class Transform;

// Whether a query reports trigger colliders. UseGlobal follows the world's setting.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;
    // Triangle of a mesh collider that was hit; -1 for other shapes.
    int triangleIndex = -1;

    Transform* transform() const;
};

// An axis-aligned box in world space.
struct ColliderBounds {
    Vec3 center{0};
    Vec3 extents{0};  // half the size

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(const Vec3& p) const;
    bool intersects(const ColliderBounds& o) const;
    static ColliderBounds fromMinMax(const Vec3& min, const Vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
};

}  // namespace engine
