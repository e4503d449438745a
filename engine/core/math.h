#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // RGBA in [0, 1]

// y is up, +z forward, +x right.
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

inline Quat identityQuat() {
    return Quat(1, 0, 0, 0);
}

// Euler angles in degrees, applied z, then x, then y (q = Ry * Rx * Rz).
Quat quatFromEuler(const Vec3& degrees);
// Each angle in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Maps +z onto forward with y as close to up as can be; identity for a zero forward.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
// Smallest angle in degrees between two rotations.
float angleBetween(const Quat& a, const Quat& b);
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Angle in [0, 360).
float wrapDegrees(float degrees);
Mat4 trsMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace engine
