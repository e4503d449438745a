#pragma once
#include "engine/core/math.h"

namespace engine {

class Transform;

// Bends a limb (upper, lower, end bones) so that the end reaches towards target by weight
// (0 leaves the pose alone). The limb keeps the plane its joint bends in; a straight limb
// bends towards bendHint. A target out of reach stretches the limb straight at it.
void solveTwoBoneIk(Transform& upper, Transform& lower, Transform& end, const Vec3& target,
                    const Vec3& bendHint, float weight);

// Rotation taking direction a onto direction b along the shortest arc.
Quat fromToRotation(const Vec3& a, const Vec3& b);

}  // namespace engine
