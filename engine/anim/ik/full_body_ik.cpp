/*
 * Bends a humanoid rig towards its effector goals, starting from the pose the bones already have.
 * Binding looks the bones up once and registers them with the fixer, whose slots the solve then
 * uses. Each frame restorePose puts back what the last solve bent, and writePose bends anew: hips
 * first, then collars, then limbs, because each step reads the world pose the earlier ones left.
 * An effector's weights are scaled by the component's own weight throughout.
 */
#include "engine/anim/ik/full_body_ik.h"

#include "engine/anim/ik/two_bone_ik.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/anim/rig/world_pose.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

void FullBodyIk::onCreate() {
    runtime().system<AnimationSystem>().add(*this, *this);
}

void FullBodyIk::onDisable() {
    // Let go at once: bones no clip animates would otherwise keep the last solve.
    if (bound_) fixer_.restore(runtime().structureVersion());
}

void FullBodyIk::bind() {
    // The pose put back each frame is read from the bones as the frame has them so far.
    runtime().system<AnimationSystem>().finishWrites();
    // Set before the search, so a rig that lacks bones is searched and logged once, not on each
    // frame, until rebind clears it.
    bound_ = true;
    fixer_.clear();
    Transform& root = transform();
    auto slot = [&](HumanBone b) { return fixer_.add(findHumanBone(root, b)); };
    hips_ = slot(HumanBone::Hips);
    leftCollar_ = slot(HumanBone::LeftShoulder);
    rightCollar_ = slot(HumanBone::RightShoulder);
    leftArm_ = {slot(HumanBone::LeftArm), slot(HumanBone::LeftForeArm), slot(HumanBone::LeftHand)};
    rightArm_ = {slot(HumanBone::RightArm), slot(HumanBone::RightForeArm),
                 slot(HumanBone::RightHand)};
    leftLeg_ = {slot(HumanBone::LeftUpLeg), slot(HumanBone::LeftLeg), slot(HumanBone::LeftFoot)};
    rightLeg_ = {slot(HumanBone::RightUpLeg), slot(HumanBone::RightLeg),
                 slot(HumanBone::RightFoot)};
    // Legs are not reported: solveLimb skips a limb that lacks a bone, and the other effectors
    // still work.
    if (!leftArm_.valid() || !rightArm_.valid()) {
        Log::error("FullBodyIk on \"" + object().name() + "\": the rig below has no complete arms");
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
    fixer_.restore(runtime().structureVersion());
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
    Transform* upper = fixer_.bone(limb.upper);
    Transform* lower = fixer_.bone(limb.lower);
    Transform* end = fixer_.bone(limb.end);
    // A valid slot can still give null, once its bone has been destroyed.
    if (!upper || !lower || !end) return;
    const float pw = e.positionWeight * weight;
    if (pw > 0) {
        // Marking a bone before it is written is what makes the next restore put it back. The end
        // bone is marked separately, when its own rotation is blended.
        fixer_.change(limb.upper);
        fixer_.change(limb.lower);
        solveTwoBoneIk(*upper, *lower, *end, e.goalPosition(), bendHint, pw);
    }
    const float rw = std::clamp(e.rotationWeight * weight, 0.0f, 1.0f);
    if (rw > 0) {
        fixer_.change(limb.end);
        // Read after the limb is bent, since turning the upper and lower bones also turns the end
        // bone in world space.
        const Quat current = worldPoseOf(*end).rotation;
        // The last argument is the world-space turn from the current rotation to the blended one;
        // at rw = 1 it takes the bone exactly to the goal rotation.
        turnBone(*end, current, glm::slerp(current, e.goalRotation(), rw) * glm::inverse(current));
    }
}

void FullBodyIk::solveShoulder(FullBodyEffector which, int collar, int arm) {
    const IkEffector& e = effector(which);
    const float w = std::clamp(e.positionWeight * weight, 0.0f, 1.0f);
    Transform* c = fixer_.bone(collar);
    Transform* a = fixer_.bone(arm);
    if (w <= 0 || !c || !a) return;
    fixer_.change(collar);
    const WorldPose pose = worldPoseOf(*c);
    // The turn takes the direction from collar to upper arm onto the direction from collar to
    // goal, so only the goal's direction counts, not its distance. With w = 0.5, a turn of 40
    // degrees becomes 20.
    Quat turn =
        fromToRotation(worldPoseOf(*a).position - pose.position, e.goalPosition() - pose.position);
    turnBone(*c, pose.rotation, glm::slerp(identityQuat(), turn, w));
}

void FullBodyIk::writePose() {
    if (weight <= 0) return;
    fixer_.resolve(runtime().structureVersion());

    const IkEffector& body = effector(FullBodyEffector::Body);
    const float bw = std::clamp(body.positionWeight * weight, 0.0f, 1.0f);
    if (Transform* h = fixer_.bone(hips_); bw > 0 && h) {
        fixer_.change(hips_);
        // Covers the fraction bw of the way to the goal: hips at height 1.0 with a goal at 0.6 and
        // bw = 0.25 end at 0.9.
        h->setPosition(h->position() + (body.goalPosition() - h->position()) * bw);
    }
    // Collars turn before the arms are solved, because a turned collar carries its arm along and
    // would pull a solved hand off its goal.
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
