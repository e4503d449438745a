#pragma once
#include "engine/core/math.h"

namespace engine::joint_math {

// Splits q into a twist about the unit axis and the swing that follows it: q = swing * twist.
void swingTwist(const Quat& q, const Vec3& axis, Quat& swing, Quat& twist);
// Angle of a rotation about the unit axis, in degrees within (-180, 180].
float signedAngle(const Quat& rotationAboutAxis, const Vec3& axis);
// A twist about x clamped to [lowDegrees, highDegrees].
Quat clampTwist(const Quat& twist, float lowDegrees, float highDegrees);
// A swing (axis in the yz plane) clamped to an ellipse of limits about y and z, in degrees.
Quat clampSwing(const Quat& swing, float yLimitDegrees, float zLimitDegrees);

}  // namespace engine::joint_math
