/*
 * Drives a hinge through one angular axis of a Bullet 6-dof constraint, with optional limits,
 * spring and motor. createConstraint locks the other five axes once; each setter stores its value
 * and calls applySettings, which sets up the remaining axis again and does nothing while there is
 * no constraint. angle and velocity read the live constraint back in the joint's own sign and give
 * 0 without one. allowedRotation works from the stored limits alone.
 */
#include "engine/physics/joints/hinge_joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/joints/joint_math.h"

namespace engine {

namespace {
// Angular x of the 6-dof constraint. Bullet measures its angles the other way round (the
// connected body's turn relative to this one), so every angle handed over is negated.
constexpr int kHingeAxis = 3;
}  // namespace

void HingeJoint::setUseSpring(bool on) {
    useSpring_ = on;
    applySettings();
}
void HingeJoint::setSpring(const JointSpring& s) {
    spring_ = s;
    applySettings();
}
void HingeJoint::setUseMotor(bool on) {
    useMotor_ = on;
    applySettings();
}
void HingeJoint::setMotor(const JointMotor& m) {
    motor_ = m;
    applySettings();
}
void HingeJoint::setUseLimits(bool on) {
    useLimits_ = on;
    applySettings();
}
void HingeJoint::setLimits(const JointLimits& l) {
    limits_ = l;
    applySettings();
}

btGeneric6DofSpring2Constraint* HingeJoint::hinge() const {
    return static_cast<btGeneric6DofSpring2Constraint*>(constraint());
}

std::unique_ptr<btTypedConstraint> HingeJoint::createConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) {
    // A 6-dof constraint with everything locked but the turn about x, which takes springs.
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB, RO_XYZ);
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    c->setLimit(4, 0, 0);
    c->setLimit(5, 0, 0);
    return c;
}

void HingeJoint::applySettings() {
    btGeneric6DofSpring2Constraint* c = hinge();
    if (!c) return;
    if (useLimits_) {
        // Negating swaps the ends: min -30 and max 90 become -90 to 30 in Bullet's sign.
        c->setLimit(kHingeAxis, -glm::radians(limits_.max), -glm::radians(limits_.min));
        c->setBounce(kHingeAxis, limits_.bounciness);
    } else {
        c->setLimit(kHingeAxis, 1, -1);  // lower above upper: free
    }
    c->enableSpring(kHingeAxis, useSpring_);
    // Values changed while the spring is off stay in spring_ and reach Bullet when it is turned
    // on, since that comes through here again.
    if (useSpring_) {
        c->setStiffness(kHingeAxis, spring_.spring);
        c->setDamping(kHingeAxis, spring_.damper);
        c->setEquilibriumPoint(kHingeAxis, -glm::radians(spring_.targetPosition));
    }
    c->enableMotor(kHingeAxis, useMotor_);
    if (useMotor_) {
        c->setTargetVelocity(kHingeAxis, -glm::radians(motor_.targetVelocity));
        c->setMaxMotorForce(kHingeAxis, motor_.force);
    }
    c->getRigidBodyB().activate(true);
    // Not forced, so a static or kinematic connected side, such as the world's fixed body, is left
    // as it is.
    c->getRigidBodyA().activate();
}

float HingeJoint::angle() const {
    btGeneric6DofSpring2Constraint* c = hinge();
    if (!c) return 0;
    c->calculateTransforms();
    // getAngle counts the angular axes from 0, while kHingeAxis counts the three linear ones
    // before them.
    return -glm::degrees(c->getAngle(0));
}

float HingeJoint::velocity() const {
    btGeneric6DofSpring2Constraint* c = hinge();
    if (!c) return 0;
    c->calculateTransforms();
    // The hinge axis in world space, taken from the connected side. Subtracting that side's spin
    // from this body's makes a positive result agree with a growing angle.
    const btVector3 axis = c->getCalculatedTransformA().getBasis().getColumn(0);
    const btVector3 w =
        c->getRigidBodyB().getAngularVelocity() - c->getRigidBodyA().getAngularVelocity();
    return glm::degrees(w.dot(axis));
}

Quat HingeJoint::allowedRotation(const Quat& relative) const {
    Quat swing, twist;
    joint_math::swingTwist(relative, kRight, swing, twist);
    // The swing is dropped with or without limits, since only the turn about the axis is allowed.
    if (!useLimits_) return twist;
    return joint_math::clampTwist(twist, limits_.min, limits_.max);
}

}  // namespace engine
