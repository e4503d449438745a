/*
 * Builds, splits and compares rotations, with angles in degrees at the interface and radians
 * inside. An axis or forward vector too short to normalise yields the identity, and values bound
 * for asin or acos are limited first, so rounding cannot push them out of range and produce NaN.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}  // namespace

Quat angleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return identityQuat();
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat quatFromEuler(const Vec3& d) {
    return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward);
}

float wrapDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -90 becomes 270 here.
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-9 rounds to exactly 360 in the addition and must end as 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 eulerFromQuat(const Quat& qIn) {
    // Decompose R = Ry * Rx * Rz. With R's element m[row][col]:
    //   m12 = -sin(x), m02 = sin(y)cos(x), m22 = cos(y)cos(x), m10 = sin(z)cos(x), m11 =
    //   cos(z)cos(x)
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    auto at = [&](int row, int col) { return m[col][row]; };
    float sx = -at(1, 2);
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Past about 89.2 degrees of pitch cos(x) nears 0, and both atan2 calls below would work on
    // little but rounding error.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: fold z into y.
        z = 0;
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    float fl = glm::length(forward);
    if (fl < 1e-9f) return identityQuat();
    Vec3 f = forward / fl;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: keep +x as the right axis where possible.
        Vec3 alt = std::abs(f.x) < 0.9f ? kRight : kForward;
        r = alt - glm::dot(alt, f) * f;
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: images of +x, +y, +z
    return glm::normalize(glm::quat_cast(m));
}

float angleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle <= 0.0f) return to;
    // For rotations 90 degrees apart and a limit of 30, t is 1/3; a limit beyond the angle stops
    // at the target.
    float t = std::min(1.0f, maxDegrees / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

Mat4 trsMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns applies scale first, along the object's own axes, as T * R *
    // S would.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace engine
