#pragma once
#include "engine/physics/joints/joint.h"
#include "engine/physics/joints/joint_settings.h"

class btGeneric6DofSpring2Constraint;

namespace engine {

// Turns about the axis only (a door, a lever). The angle is this body's turn relative to the
// connected body (or the world) since the joint started, in degrees.
class HingeJoint : public Joint {
  public:
    bool useSpring() const { return useSpring_; }
    void setUseSpring(bool on);
    const JointSpring& spring() const { return spring_; }
    void setSpring(const JointSpring& s);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    const JointMotor& motor() const { return motor_; }
    void setMotor(const JointMotor& m);
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    const JointLimits& limits() const { return limits_; }
    void setLimits(const JointLimits& l);

    float angle() const;     // degrees
    float velocity() const;  // degrees per second

  protected:
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) override;
    void applySettings() override;
    Quat allowedRotation(const Quat& relative) const override;

  private:
    btGeneric6DofSpring2Constraint* hinge() const;

    bool useSpring_ = false;
    JointSpring spring_;
    bool useMotor_ = false;
    JointMotor motor_;
    bool useLimits_ = false;
    JointLimits limits_;
};

}  // namespace engine
