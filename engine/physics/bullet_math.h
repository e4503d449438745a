#pragma once
// Conversions between our math types and Bullet's, for the physics sources and for engine
// code that talks to Bullet directly.
#include <LinearMath/btTransform.h>

#include "engine/core/math.h"

namespace engine {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform toBt(const Vec3& p, const Quat& q) {
    return btTransform(toBt(q), toBt(p));
}
inline Vec3 toVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline Vec3 positionOf(const btTransform& t) {
    return toVec3(t.getOrigin());
}
inline Quat rotationOf(const btTransform& t) {
    return glm::normalize(toQuat(t.getRotation()));
}

}  // namespace engine
