/*
 * Takes a joint's rotation apart and holds the parts within limits. A rotation is split into twist
 * and swing, each is clamped on its own, and the product swing * twist puts them together again.
 * Nothing is stored between calls; angles are in degrees outside and radians inside.
 */
#include "engine/physics/joints/joint_math.h"

#include <algorithm>
#include <cmath>

namespace engine::joint_math {

void swingTwist(const Quat& q, const Vec3& axis, Quat& swing, Quat& twist) {
    const Vec3 v(q.x, q.y, q.z);
    const Vec3 p = axis * glm::dot(v, axis);
    twist = Quat(q.w, p.x, p.y, p.z);
    const float len = glm::length(glm::vec4(twist.w, twist.x, twist.y, twist.z));
    // A half turn about an axis at right angles has no defined twist: call it none.
    twist = len < 1e-6f ? identityQuat()
                        : Quat(twist.w / len, twist.x / len, twist.y / len, twist.z / len);
    swing = q * glm::inverse(twist);
}

float signedAngle(const Quat& r, const Vec3& axis) {
    const float s = glm::dot(Vec3(r.x, r.y, r.z), axis);
    // The doubled half angle can pass 180, as q and -q are the same rotation: s = 0.866 with w =
    // -0.5 gives 240, wrapped to -120.
    float a = glm::degrees(2.0f * std::atan2(s, r.w));
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

// std::clamp needs low <= high.
Quat clampTwist(const Quat& twist, float low, float high) {
    const float a = std::clamp(signedAngle(twist, kRight), low, high);
    return glm::angleAxis(glm::radians(a), kRight);
}

Quat clampSwing(const Quat& swing, float yLimit, float zLimit) {
    const Vec3 v(swing.x, swing.y, swing.z);
    const float s = glm::length(v);
    // Almost no rotation has no direction to divide out.
    if (s < 1e-7f) return swing;
    const Vec3 dir = v / s;
    const float angle = glm::degrees(2.0f * std::atan2(s, swing.w));
    // Limit along this direction on the ellipse with radii yLimit and zLimit.
    const float ry = std::max(yLimit, 1e-3f), rz = std::max(zLimit, 1e-3f);
    // With limits 30 and 60, a swing about y stops at 30 and one midway between y and z at about
    // 37.9.
    const float limit = 1.0f / std::sqrt((dir.y / ry) * (dir.y / ry) + (dir.z / rz) * (dir.z / rz));
    if (std::abs(angle) <= limit) return swing;
    return glm::angleAxis(glm::radians(angle > 0 ? limit : -limit), dir);
}

}  // namespace engine::joint_math
