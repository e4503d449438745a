#include "engine/anim/rig/world_pose.h"

#include "engine/core/transform.h"

namespace engine {

WorldPose worldPoseOf(const Transform& t) {
    // Composed from the root down; the transform keeps what its chain composes to.
    Transform::ComposedPose composed = t.composedPose();
    return {composed.position, glm::normalize(composed.rotation)};
}

void turnBone(Transform& bone, const Quat& current, const Quat& turn) {
    // world = parent * local, so the new local is local * current^-1 * turn * current.
    bone.setLocalRotation(bone.localRotation() * glm::inverse(current) * turn * current);
}

}  // namespace engine
