#pragma once
#include "engine/physics/joints/joint.h"
#include "engine/physics/joints/joint_settings.h"

namespace engine {

// A ball joint for limbs: twist about the axis between the low and high limits, and swing
// within an elliptic cone, swing 1 about the swing axis and swing 2 about the third axis.
class CharacterJoint : public Joint {
  public:
    CharacterJoint();

    const Vec3& swingAxis() const { return secondaryAxisValue(); }
    void setSwingAxis(const Vec3& a) { setSecondaryAxisValue(a); }
    const SoftJointLimit& lowTwistLimit() const { return lowTwist_; }
    void setLowTwistLimit(const SoftJointLimit& l);
    const SoftJointLimit& highTwistLimit() const { return highTwist_; }
    void setHighTwistLimit(const SoftJointLimit& l);
    const SoftJointLimit& swing1Limit() const { return swing1_; }
    void setSwing1Limit(const SoftJointLimit& l);
    const SoftJointLimit& swing2Limit() const { return swing2_; }
    void setSwing2Limit(const SoftJointLimit& l);

  protected:
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) override;
    void applySettings() override;
    Quat allowedRotation(const Quat& relative) const override;

  private:
    float lowTwist() const;
    float highTwist() const;

    SoftJointLimit lowTwist_{-20, 0};
    SoftJointLimit highTwist_{70, 0};
    SoftJointLimit swing1_{40, 0};
    SoftJointLimit swing2_{40, 0};
    btTransform frameA_ = btTransform::getIdentity();
    btTransform frameB_ = btTransform::getIdentity();
};

}  // namespace engine
