#include "engine/anim/rig/world_pose.h"

#include "engine/core/transform.h"

namespace engine {

WorldPose worldPoseOf(const Transform& t) {
    // Walk up to the root, then compose on the way back down.
    constexpr int kMaxDepth = 64;
    const Transform* chain[kMaxDepth];
    int depth = 0;
    for (const Transform* p = &t; p && depth < kMaxDepth; p = p->parent()) chain[depth++] = p;
    WorldPose pose;
    Vec3 scale(1);
    for (int i = depth - 1; i >= 0; --i) {
        const Transform& link = *chain[i];
        pose.position += pose.rotation * (scale * link.localPosition());
        pose.rotation = pose.rotation * link.localRotation();
        scale *= link.localScale();
    }
    pose.rotation = glm::normalize(pose.rotation);
    return pose;
}

void turnBone(Transform& bone, const Quat& current, const Quat& turn) {
    // world = parent * local, so the new local is local * current^-1 * turn * current.
    bone.setLocalRotation(bone.localRotation() * glm::inverse(current) * turn * current);
}

}  // namespace engine
