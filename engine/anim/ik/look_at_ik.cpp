#include "engine/anim/ik/look_at_ik.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ik/two_bone_ik.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/anim/rig/world_pose.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

void LookAtIk::onCreate() {
    runtime().system<AnimationSystem>().add(*this, *this);
}

void LookAtIk::onDisable() {
    if (bound_) fixer_.restore(runtime().structureVersion());
}

void LookAtIk::bind() {
    // The pose put back each frame is read from the bones as the frame has them so far.
    runtime().system<AnimationSystem>().finishWrites();
    bound_ = true;
    fixer_.clear();
    spine_.clear();
    for (HumanBone b : {HumanBone::Spine1, HumanBone::Spine2, HumanBone::Neck}) {
        if (Transform* t = findHumanBone(transform(), b)) spine_.push_back(fixer_.add(t));
    }
    Transform* head = findHumanBone(transform(), HumanBone::Head);
    head_ = fixer_.add(head);
    if (!head) {
        Log::error("LookAtIk on \"" + object().name() + "\": the rig below has no head");
        return;
    }
    // The head faces where the character faces when the rig is bound.
    headForwardLocal_ = glm::normalize(glm::inverse(head->rotation()) * transform().forward());
}

Transform* LookAtIk::poseRoot() {
    const SceneObject* target = solver.target.get();
    return !target || target->transform().isChildOf(&transform()) ? &transform() : nullptr;
}

void LookAtIk::fixPose() {
    // Binding logs what the rig lacks: in the frame's order, never on a worker.
    if (!bound_) bind();
}

void LookAtIk::restorePose() {
    fixer_.restore(runtime().structureVersion());
}

void LookAtIk::drivePose(float) {
    if (!bound_) bind();
}

void LookAtIk::writePose() {
    const float weight = std::clamp(solver.IKPositionWeight, 0.0f, 1.0f);
    if (head_ < 0 || weight <= 0) return;
    fixer_.resolve(runtime().structureVersion());
    Transform* headBone = fixer_.bone(head_);
    if (!headBone) return;

    // The head's pose is read once and carried along as the spine turns under it.
    WorldPose head = worldPoseOf(*headBone);
    const Quat facing = worldPoseOf(transform()).rotation;
    const Vec3 forward = facing * kForward;
    const Vec3 up = facing * kUp;
    const Vec3 animated = head.rotation * headForwardLocal_;
    const float limit = (1 - std::clamp(solver.clampWeight, 0.0f, 1.0f)) * 180.0f;
    const Vec3 goal = solver.goal();

    // Where to look from where the head is now, limited to the cone about the character's
    // forward and blended by weight from the animated look.
    auto desired = [&]() -> Vec3 {
        Vec3 dir = goal - head.position;
        if (glm::length(dir) < 1e-5f) return head.rotation * headForwardLocal_;
        dir = glm::normalize(dir);
        const float angle =
            glm::degrees(std::acos(std::clamp(glm::dot(forward, dir), -1.0f, 1.0f)));
        if (angle > limit) {
            Vec3 axis = glm::cross(forward, dir);
            if (glm::length(axis) < 1e-6f) axis = up;
            dir = angleAxis(limit, axis) * forward;
        }
        return glm::normalize(glm::slerp(identityQuat(), fromToRotation(animated, dir), weight) *
                              animated);
    };
    auto turnTowards = [&](float share) {
        return glm::slerp(identityQuat(),
                          fromToRotation(head.rotation * headForwardLocal_, desired()), share);
    };

    // Each spine bone takes an equal slice of the body's share; the head then turns by its
    // weight towards what is left.
    const float body = std::clamp(solver.bodyWeight, 0.0f, 1.0f);
    const size_t n = spine_.size();
    float done = 0;
    for (size_t i = 0; i < n; ++i) {
        Transform* bone = fixer_.change(spine_[i]);
        if (!bone) continue;
        const float want = body * static_cast<float>(i + 1) / static_cast<float>(n);
        const float step = done < 1 ? (want - done) / (1 - done) : 0;
        done = want;
        const WorldPose pose = worldPoseOf(*bone);
        const Quat turn = turnTowards(step);
        turnBone(*bone, pose.rotation, turn);
        head.position = pose.position + turn * (head.position - pose.position);
        head.rotation = turn * head.rotation;
    }
    fixer_.change(head_);
    turnBone(*headBone, head.rotation, turnTowards(std::clamp(solver.headWeight, 0.0f, 1.0f)));
}

}  // namespace engine
