/*
 * Turns full edge lengths and a world scale into a Bullet box. Building stores the half extents
 * that the volume and closest-point methods then read, so both describe the last built shape.
 */
#include "engine/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/bullet_math.h"

namespace engine {

namespace {
constexpr float kMinExtent = 1e-4f;
}

void BoxCollider::setSize(const Vec3& s) {
    size_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const Vec3& scale) {
    // A mirrored scale still gives positive extents, and a flat box keeps some thickness.
    halfExtents_ = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(kMinExtent));
    auto box = std::make_unique<btBoxShape>(toBt(halfExtents_));
    // Bullet keeps a box's margin inside its extents; thin boxes need a thinner one.
    const float smallest = std::min({halfExtents_.x, halfExtents_.y, halfExtents_.z});
    // Half extents of 0.5 reach the 0.04 cap; a smallest of 0.1 gives 0.02.
    box->setMargin(std::min(0.04f, smallest * 0.2f));
    return box;
}

float BoxCollider::shapeVolume() const {
    return 8.0f * halfExtents_.x * halfExtents_.y * halfExtents_.z;
}

Vec3 BoxCollider::closestPointInShape(const Vec3& p) const {
    return glm::clamp(p, -halfExtents_, halfExtents_);
}

}  // namespace engine
