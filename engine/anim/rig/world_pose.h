#pragma once
#include "engine/core/math.h"

namespace engine {

class Transform;

// A bone's place in the world. Solvers read it once, work on it, and write local rotations
// back, instead of asking the hierarchy again after every change.
struct WorldPose {
    Vec3 position{0};
    Quat rotation = identityQuat();
};

// Composes the local poses from the root down in one walk. Scale is taken per axis, as
// bones carry it (none, or the same on every axis).
WorldPose worldPoseOf(const Transform& t);

// Turns a bone whose world rotation is `current` by `turn` (a world-space rotation),
// writing only its local rotation.
void turnBone(Transform& bone, const Quat& current, const Quat& turn);

}  // namespace engine
