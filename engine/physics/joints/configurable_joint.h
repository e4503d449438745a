#pragma once
#include "engine/physics/joints/joint.h"
#include "engine/physics/joints/joint_settings.h"

class btGeneric6DofSpring2Constraint;

namespace engine {

enum class ConfigurableJointMotion { Locked, Limited, Free };

// What a configurable joint allows along and about each of its axes (x = axis, y = secondary
// axis, z = their cross product), with limits and spring drives. Linear limits are ± the
// linear limit on each limited axis; angular x runs from its low to its high limit, y and z
// within ± their limits (y at most 89 degrees).
struct ConfigurableJointSettings {
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit;
    SoftJointLimit lowAngularXLimit;
    SoftJointLimit highAngularXLimit;
    SoftJointLimit angularYLimit;
    SoftJointLimit angularZLimit;
    JointDrive xDrive, yDrive, zDrive;
    JointDrive angularXDrive;
    JointDrive angularYZDrive;
    // Where the drives pull: this body's joint frame relative to its rest pose.
    Vec3 targetPosition{0};
    Quat targetRotation{1, 0, 0, 0};
};

class ConfigurableJoint : public Joint {
  public:
    const Vec3& secondaryAxis() const { return secondaryAxisValue(); }
    void setSecondaryAxis(const Vec3& a) { setSecondaryAxisValue(a); }
    const ConfigurableJointSettings& settings() const { return settings_; }
    void setSettings(const ConfigurableJointSettings& s);
    // The drives' targets change often (muscles), so they have their own setters.
    void setTargetRotation(const Quat& q);
    void setTargetPosition(const Vec3& p);
    // A limited angular axis costs the solver two rows every step, however far inside its
    // range the joint is. Called before a step, this leaves out for that step the angular
    // limits the bodies cannot reach in it at their present relative spin, with room to
    // spare; the others stay engaged, until engageAllLimits or new settings.
    void engageReachableLimits(float dt);
    void engageAllLimits();

  protected:
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) override;
    void applySettings() override;
    Quat allowedRotation(const Quat& relative) const override;
    Vec3 allowedOffset(const Vec3& offset) const override;

  private:
    btGeneric6DofSpring2Constraint* sixDof() const;
    // Bullet's bounds of angular axis 0..2 (radians, in its sign), from the settings.
    void angularBounds(int axis, float& lo, float& hi) const;

    ConfigurableJointSettings settings_;
};

}  // namespace engine
