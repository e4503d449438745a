#include "engine/anim/ik/full_body_ik.h"

#include "engine/anim/ik/two_bone_ik.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/anim/rig/world_pose.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {
Handle<SceneObject> boneHandle(Transform& root, HumanBone b) {
    Transform* t = findHumanBone(root, b);
    return t ? Handle<SceneObject>(&t->object()) : Handle<SceneObject>();
}
}  // namespace

void FullBodyIk::onCreate() {
    runtime().system<AnimationSystem>().add(*this, *this);
}

void FullBodyIk::onDisable() {
    // Let go at once: bones no clip animates would otherwise keep the last solve.
    if (bound_) fixer_.restore();
}

void FullBodyIk::bind() {
    // The pose put back each frame is read from the bones as the frame has them so far.
    runtime().system<AnimationSystem>().finishWrites();
    bound_ = true;
    fixer_.clear();
    Transform& root = transform();
    hips_ = boneHandle(root, HumanBone::Hips);
    leftCollar_ = boneHandle(root, HumanBone::LeftShoulder);
    rightCollar_ = boneHandle(root, HumanBone::RightShoulder);
    leftArm_ = {boneHandle(root, HumanBone::LeftArm), boneHandle(root, HumanBone::LeftForeArm),
                boneHandle(root, HumanBone::LeftHand)};
    rightArm_ = {boneHandle(root, HumanBone::RightArm), boneHandle(root, HumanBone::RightForeArm),
                 boneHandle(root, HumanBone::RightHand)};
    leftLeg_ = {boneHandle(root, HumanBone::LeftUpLeg), boneHandle(root, HumanBone::LeftLeg),
                boneHandle(root, HumanBone::LeftFoot)};
    rightLeg_ = {boneHandle(root, HumanBone::RightUpLeg), boneHandle(root, HumanBone::RightLeg),
                 boneHandle(root, HumanBone::RightFoot)};
    if (!leftArm_.valid() || !rightArm_.valid()) {
        Log::error("FullBodyIk on \"" + object().name() + "\": the rig below has no complete arms");
    }
    for (const Handle<SceneObject>* h : {&hips_, &leftCollar_, &rightCollar_}) {
        if (*h) fixer_.add(&(*h)->transform());
    }
    for (const Limb* l : {&leftArm_, &rightArm_, &leftLeg_, &rightLeg_}) {
        for (const Handle<SceneObject>* h : {&l->upper, &l->lower, &l->end}) {
            if (*h) fixer_.add(&(*h)->transform());
        }
    }
}

bool FullBodyIk::readsOnlyBelow(const Transform& root) const {
    for (const IkEffector& e : effectors_) {
        // Only goals with a weight are read.
        if (!(e.positionWeight * weight > 0 || e.rotationWeight * weight > 0)) continue;
        const Transform* t = e.targetTransform();
        if (t && !t->isChildOf(&root)) return false;
    }
    return true;
}

Transform* FullBodyIk::poseRoot() {
    return readsOnlyBelow(transform()) ? &transform() : nullptr;
}

void FullBodyIk::fixPose() {
    // Binding logs what the rig lacks: in the frame's order, never on a worker.
    if (!bound_) bind();
}

void FullBodyIk::restorePose() {
    fixer_.restore();
}

void FullBodyIk::drivePose(float) {
    if (!bound_) bind();
}

bool FullBodyIk::writesPose() const {
    if (weight <= 0) return false;
    for (const IkEffector& e : effectors_) {
        if (e.positionWeight > 0 || e.rotationWeight > 0) return true;
    }
    return false;
}

void FullBodyIk::solveLimb(const Limb& limb, const IkEffector& e, const Vec3& bendHint) {
    if (!limb.valid()) return;
    Transform& end = limb.end->transform();
    const float pw = e.positionWeight * weight;
    if (pw > 0)
        solveTwoBoneIk(limb.upper->transform(), limb.lower->transform(), end, e.goalPosition(),
                       bendHint, pw);
    const float rw = std::clamp(e.rotationWeight * weight, 0.0f, 1.0f);
    if (rw > 0) {
        const Quat current = worldPoseOf(end).rotation;
        turnBone(end, current, glm::slerp(current, e.goalRotation(), rw) * glm::inverse(current));
    }
}

void FullBodyIk::solveShoulder(FullBodyEffector which, const Handle<SceneObject>& collar,
                               const Handle<SceneObject>& arm) {
    const IkEffector& e = effector(which);
    const float w = std::clamp(e.positionWeight * weight, 0.0f, 1.0f);
    if (w <= 0 || !collar || !arm) return;
    Transform& c = collar->transform();
    const WorldPose pose = worldPoseOf(c);
    Quat turn = fromToRotation(worldPoseOf(arm->transform()).position - pose.position,
                               e.goalPosition() - pose.position);
    turnBone(c, pose.rotation, glm::slerp(identityQuat(), turn, w));
}

void FullBodyIk::writePose() {
    if (weight <= 0) return;

    const IkEffector& body = effector(FullBodyEffector::Body);
    const float bw = std::clamp(body.positionWeight * weight, 0.0f, 1.0f);
    if (bw > 0 && hips_) {
        Transform& h = hips_->transform();
        h.setPosition(h.position() + (body.goalPosition() - h.position()) * bw);
    }
    solveShoulder(FullBodyEffector::LeftShoulder, leftCollar_, leftArm_.upper);
    solveShoulder(FullBodyEffector::RightShoulder, rightCollar_, rightArm_.upper);

    // Elbows bend back and a little out, knees forward.
    const Quat facing = worldPoseOf(transform()).rotation;
    const Vec3 back = -(facing * kForward);
    const Vec3 right = facing * kRight;
    solveLimb(leftArm_, effector(FullBodyEffector::LeftHand), back - right * 0.3f);
    solveLimb(rightArm_, effector(FullBodyEffector::RightHand), back + right * 0.3f);
    solveLimb(leftLeg_, effector(FullBodyEffector::LeftFoot), -back);
    solveLimb(rightLeg_, effector(FullBodyEffector::RightFoot), -back);
}

}  // namespace engine
