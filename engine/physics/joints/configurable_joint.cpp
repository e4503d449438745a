/*
 * Maps per-axis motions, limits and spring drives onto one Bullet 6-dof spring constraint, where
 * indices 0 to 2 are the linear axes and 3 to 5 the angular ones. The setters store into settings_
 * and call applySettings, which pushes the settings again and wakes this object's body. Before a
 * step, engageReachableLimits may free limited angular axes that are far from their stops;
 * engageAllLimits puts them back, and applySettings does so too. allowedRotation and allowedOffset
 * clamp a pose from the same settings without touching the constraint.
 */
#include "engine/physics/joints/configurable_joint.h"

#include <btBulletDynamicsCommon.h>

#include <glm/gtx/euler_angles.hpp>

#include "engine/physics/bullet_math.h"

namespace engine {

namespace {

using Motion = ConfigurableJointMotion;

// Bullet's 6-dof limits for one axis: equal bounds lock it, crossed bounds free it.
void limitAxis(btGeneric6DofSpring2Constraint& c, int index, Motion m, float lo, float hi) {
    switch (m) {
        case Motion::Locked:
            c.setLimit(index, 0, 0);
            break;
        case Motion::Limited:
            c.setLimit(index, lo, hi);
            break;
        case Motion::Free:
            c.setLimit(index, 1, -1);
            break;
    }
}

void setDrive(btGeneric6DofSpring2Constraint& c, int index, const JointDrive& d, float target) {
    // A damper alone also turns the spring on; with both at zero the axis gets no drive and the
    // target is not passed on.
    const bool on = d.positionSpring > 0 || d.positionDamper > 0;
    c.enableSpring(index, on);
    if (!on) return;
    c.setStiffness(index, d.positionSpring);
    c.setDamping(index, d.positionDamper);
    c.setEquilibriumPoint(index, target);
}

// value, lo and hi share one unit: degrees for angles, plain lengths for offsets. Locked ignores
// the value and gives the rest pose's 0.
float allowed(Motion m, float value, float lo, float hi) {
    switch (m) {
        case Motion::Locked:
            return 0;
        case Motion::Limited:
            return std::clamp(value, lo, hi);
        case Motion::Free:
            return value;
    }
    return value;
}

constexpr float kMaxY = 89.0f;  // the 6-dof constraint's middle axis must stay off a right angle

// Bullet's 6-dof angles describe the connected frame relative to this one: the negated
// angles of this frame's turn Rz * Ry * Rx relative to the connected one.
void toAngles(const Quat& q, float& x, float& y, float& z) {
    glm::extractEulerAngleZYX(glm::mat4_cast(q), z, y, x);
}
Quat fromAngles(float x, float y, float z) {
    return glm::normalize(glm::quat_cast(glm::eulerAngleZYX(z, y, x)));
}

}  // namespace

void ConfigurableJoint::setSettings(const ConfigurableJointSettings& s) {
    settings_ = s;
    applySettings();
}

void ConfigurableJoint::setTargetRotation(const Quat& q) {
    // Normalized because toAngles goes through a matrix, which is a pure rotation only for a unit
    // quaternion.
    settings_.targetRotation = glm::normalize(q);
    applySettings();
}

void ConfigurableJoint::setTargetPosition(const Vec3& p) {
    settings_.targetPosition = p;
    applySettings();
}

btGeneric6DofSpring2Constraint* ConfigurableJoint::sixDof() const {
    return static_cast<btGeneric6DofSpring2Constraint*>(constraint());
}

std::unique_ptr<btTypedConstraint> ConfigurableJoint::createConstraint(btRigidBody& a,
                                                                       btRigidBody& b,
                                                                       const btTransform& frameA,
                                                                       const btTransform& frameB) {
    return std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB, RO_XYZ);
}

void ConfigurableJoint::applySettings() {
    btGeneric6DofSpring2Constraint* c = sixDof();
    if (!c) return;
    const ConfigurableJointSettings& s = settings_;
    // A negative limit counts as its size, so -l never ends up above l, which Bullet would read as
    // a free axis.
    const float l = std::abs(s.linearLimit.limit);
    limitAxis(*c, 0, s.xMotion, -l, l);
    limitAxis(*c, 1, s.yMotion, -l, l);
    limitAxis(*c, 2, s.zMotion, -l, l);
    // Also undoes what engageReachableLimits had freed.
    engageAllLimits();

    float tx = 0, ty = 0, tz = 0;
    toAngles(s.targetRotation, tx, ty, tz);
    setDrive(*c, 0, s.xDrive, s.targetPosition.x);
    setDrive(*c, 1, s.yDrive, s.targetPosition.y);
    setDrive(*c, 2, s.zDrive, s.targetPosition.z);
    // The angular targets are negated to match Bullet's sense of the angle; the linear ones go
    // over as they are.
    setDrive(*c, 3, s.angularXDrive, -tx);
    setDrive(*c, 4, s.angularYZDrive, -ty);
    setDrive(*c, 5, s.angularYZDrive, -tz);
    c->getRigidBodyB().activate(true);
}

void ConfigurableJoint::angularBounds(int axis, float& lo, float& hi) const {
    const ConfigurableJointSettings& s = settings_;
    if (axis == 0) {
        // Negating swaps the ends: limits of -20 and 70 degrees become -70 to 20 in Bullet's sign,
        // so the larger one gives lo.
        lo = -glm::radians(std::max(s.lowAngularXLimit.limit, s.highAngularXLimit.limit));
        hi = -glm::radians(std::min(s.lowAngularXLimit.limit, s.highAngularXLimit.limit));
        return;
    }
    // Symmetric ranges need no sign change. Only y is capped, so a limit of 120 becomes 89.
    hi = axis == 1 ? glm::radians(std::min(std::abs(s.angularYLimit.limit), kMaxY))
                   : glm::radians(std::abs(s.angularZLimit.limit));
    lo = -hi;
}

void ConfigurableJoint::engageReachableLimits(float dt) {
    btGeneric6DofSpring2Constraint* c = sixDof();
    if (!c || dt <= 0) return;
    // Bullet's limit rows hold off an approach faster than the stop's error reduction (0.2)
    // of the gap per step; twice that reach, and a margin for what the step itself adds
    // (gravity, contacts), leaves out only rows that would push nothing.
    constexpr float kRoom = 0.1f;                 // rad
    constexpr float kReachPerSpin = 2.0f / 0.2f;  // steps of the present spin
    // Refreshes the angles and axes read below, which Bullet otherwise leaves as they were last
    // worked out.
    c->calculateTransforms();
    const btVector3 spin =
        c->getRigidBodyB().getAngularVelocity() - c->getRigidBodyA().getAngularVelocity();
    const Motion angular[3] = {settings_.angularXMotion, settings_.angularYMotion,
                               settings_.angularZMotion};
    for (int i = 0; i < 3; ++i) {
        // Locked and free axes keep what engageAllLimits gave them.
        if (angular[i] != Motion::Limited) continue;
        float lo = 0, hi = 0;
        angularBounds(i, lo, hi);
        const float angle = c->getAngle(i);
        // At dt 0.02 and 1 rad/s about the axis, reach is 0.1 + 10 * 0.02 * 1 = 0.3 rad. With
        // bounds of ±0.5, an angle of 0.1 leaves gaps of 0.6 and 0.4 and frees the axis, while 0.3
        // leaves a gap of 0.2 and keeps it limited. Past a stop the gap is negative, so the limit
        // stays on.
        const float reach = kRoom + kReachPerSpin * dt * std::abs(spin.dot(c->getAxis(i)));
        const bool reachable = angle - lo < reach || hi - angle < reach;
        limitAxis(*c, 3 + i, reachable ? Motion::Limited : Motion::Free, lo, hi);
    }
}

void ConfigurableJoint::engageAllLimits() {
    btGeneric6DofSpring2Constraint* c = sixDof();
    if (!c) return;
    const Motion angular[3] = {settings_.angularXMotion, settings_.angularYMotion,
                               settings_.angularZMotion};
    for (int i = 0; i < 3; ++i) {
        float lo = 0, hi = 0;
        angularBounds(i, lo, hi);
        limitAxis(*c, 3 + i, angular[i], lo, hi);
    }
}

Quat ConfigurableJoint::allowedRotation(const Quat& relative) const {
    const ConfigurableJointSettings& s = settings_;
    float x = 0, y = 0, z = 0;
    toAngles(relative, x, y, z);
    const float ly = std::min(std::abs(s.angularYLimit.limit), kMaxY),
                lz = std::abs(s.angularZLimit.limit);
    // relative is this frame's turn in the connected one, so the limits apply here without the
    // sign flip of angularBounds; min and max accept them in either order.
    x = glm::radians(allowed(s.angularXMotion, glm::degrees(x),
                             std::min(s.lowAngularXLimit.limit, s.highAngularXLimit.limit),
                             std::max(s.lowAngularXLimit.limit, s.highAngularXLimit.limit)));
    y = glm::radians(allowed(s.angularYMotion, glm::degrees(y), -ly, ly));
    z = glm::radians(allowed(s.angularZMotion, glm::degrees(z), -lz, lz));
    return fromAngles(x, y, z);
}

Vec3 ConfigurableJoint::allowedOffset(const Vec3& offset) const {
    const ConfigurableJointSettings& s = settings_;
    const float l = std::abs(s.linearLimit.limit);
    return {allowed(s.xMotion, offset.x, -l, l), allowed(s.yMotion, offset.y, -l, l),
            allowed(s.zMotion, offset.z, -l, l)};
}

}  // namespace engine
