#pragma once
#include <array>

#include "engine/anim/animation_system.h"
#include "engine/anim/ik/bone_fixer.h"
#include "engine/anim/ik/ik_effector.h"
#include "engine/core/component.h"

namespace engine {

// Pulls a humanoid's body, shoulders, hands and feet towards effector goals after the
// animator has posed it: the body moves the hips, a shoulder turns its collar bone, and
// hands and feet bend their limb (two-bone IK) and take the goal's rotation by weight.
// Bones are found by the rig's names below this object.
class FullBodyIk : public Component, public PoseDriver {
  public:
    float weight = 1;  // scales every effector

    IkEffector& effector(FullBodyEffector e) { return effectors_[static_cast<int>(e)]; }
    const IkEffector& effector(FullBodyEffector e) const { return effectors_[static_cast<int>(e)]; }
    IkEffector& leftHand() { return effector(FullBodyEffector::LeftHand); }
    IkEffector& rightHand() { return effector(FullBodyEffector::RightHand); }

    // Finds the bones again (after the rig below changed).
    void rebind() { bound_ = false; }

    void onCreate() override;
    void onDisable() override;

    PoseStage poseStage() const override { return PoseStage::FullBodyIk; }
    // This object, while every goal the solve reads follows something below it (the
    // character's own hand targets) or a fixed point.
    Transform* poseRoot() override;
    // Until bound, and while bones it bent are to be put back.
    bool fixesPose() const override { return !bound_ || fixer_.anyChanged(); }
    void fixPose() override;
    void restorePose() override;
    void drivePose(float dt) override;
    bool writesPose() const override;
    void writePose() override;

  private:
    // Bones by their slot in the fixer, -1 where the rig lacks one.
    struct Limb {
        int upper = -1, lower = -1, end = -1;
        bool valid() const { return upper >= 0 && lower >= 0 && end >= 0; }
    };
    void bind();
    bool readsOnlyBelow(const Transform& root) const;
    void solveLimb(const Limb& limb, const IkEffector& e, const Vec3& bendHint);
    void solveShoulder(FullBodyEffector e, int collar, int arm);

    std::array<IkEffector, kFullBodyEffectorCount> effectors_{};
    bool bound_ = false;
    int hips_ = -1, leftCollar_ = -1, rightCollar_ = -1;
    Limb leftArm_, rightArm_, leftLeg_, rightLeg_;
    BoneFixer fixer_;
};

}  // namespace engine
