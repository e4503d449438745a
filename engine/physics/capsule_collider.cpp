/*
 * Builds a Bullet capsule along a chosen axis from radius, full height and world scale. Setters
 * only store a value and ask for a rebuild; the build then records the scaled radius and half
 * segment that volume and closest point rely on.
 */
#include "engine/physics/capsule_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <numbers>

#include "engine/physics/bullet_math.h"

namespace engine {

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) return;
    direction_ = axis;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const Vec3& scale) {
    const Vec3 s = glm::abs(scale);
    const int a = direction_;
    const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    builtRadius_ = std::max(std::abs(radius_) * across, 1e-4f);
    const float length = std::abs(height_) * s[a];
    // Bullet wants the length between the cap centres, so both caps come off the height. Radius
    // 0.5, height 2 along y with scale (1, 3, 2) gives radius 1, length 6 and half segment 2.
    builtHalfSegment_ = std::max(0.0f, length * 0.5f - builtRadius_);
    const float segment = builtHalfSegment_ * 2.0f;
    switch (a) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(builtRadius_, segment);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(builtRadius_, segment);
        default:
            return std::make_unique<btCapsuleShape>(builtRadius_, segment);
    }
}

float CapsuleCollider::shapeVolume() const {
    const float r = builtRadius_;
    const float pi = std::numbers::pi_v<float>;
    return pi * r * r * (2.0f * builtHalfSegment_) + 4.0f / 3.0f * pi * r * r * r;
}

Vec3 CapsuleCollider::closestPointInShape(const Vec3& p) const {
    Vec3 onAxis(0);
    onAxis[direction_] = std::clamp(p[direction_], -builtHalfSegment_, builtHalfSegment_);
    const Vec3 d = p - onAxis;
    const float len = glm::length(d);
    // The built radius is above zero, so a point on the axis, with len 0, returns here before the
    // division.
    return len <= builtRadius_ ? p : onAxis + d * (builtRadius_ / len);
}

// Works from the current transform and parameters, not the built values, so it needs no flush
// while a rebuild is pending.
void CapsuleCollider::worldSegment(Vec3& bottom, Vec3& top) const {
    const Transform& t = transform();
    const Vec3 s = glm::abs(t.lossyScale());
    const int a = direction_;
    const float r = std::abs(radius_) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    const float half = std::max(0.0f, std::abs(height_) * s[a] * 0.5f - r);
    Vec3 axis(0);
    axis[a] = 1;
    const btTransform pose = shapeWorldTransform();
    bottom = toVec3(pose * toBt(-axis * half));
    top = toVec3(pose * toBt(axis * half));
}

}  // namespace engine
