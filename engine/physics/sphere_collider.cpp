/*
 * Builds a Bullet sphere from a radius and the object's scale, and answers volume and
 * closest-point queries from the radius last built.
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <numbers>

namespace engine {

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const Vec3& scale) {
    const Vec3 s = glm::abs(scale);
    // Radius 0.5 at scale (1, -3, 2) builds 1.5; the floor keeps a zero radius or scale from
    // giving an empty sphere.
    builtRadius_ = std::max(std::abs(radius_) * std::max({s.x, s.y, s.z}), 1e-4f);
    return std::make_unique<btSphereShape>(builtRadius_);
}

float SphereCollider::shapeVolume() const {
    return 4.0f / 3.0f * std::numbers::pi_v<float> * builtRadius_ * builtRadius_ * builtRadius_;
}

Vec3 SphereCollider::closestPointInShape(const Vec3& p) const {
    const float d = glm::length(p);
    return d <= builtRadius_ ? p : p * (builtRadius_ / d);
}

}  // namespace engine
