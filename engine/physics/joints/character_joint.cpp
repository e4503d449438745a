/*
 * Limits a ball joint's twist and swing with a Bullet cone-twist constraint. Each setter stores
 * its limit and calls applySettings, which does nothing until a constraint exists, so limits set
 * earlier wait in the fields. createConstraint must run first, because applySettings derives the
 * shifted connected frame from the frames kept there. allowedRotation works apart from Bullet and
 * applies the same stored limits to a given rotation.
 */
#include "engine/physics/joints/character_joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/joints/joint_math.h"

namespace engine {

CharacterJoint::CharacterJoint() = default;

void CharacterJoint::setLowTwistLimit(const SoftJointLimit& l) {
    lowTwist_ = l;
    applySettings();
}
void CharacterJoint::setHighTwistLimit(const SoftJointLimit& l) {
    highTwist_ = l;
    applySettings();
}
void CharacterJoint::setSwing1Limit(const SoftJointLimit& l) {
    swing1_ = l;
    applySettings();
}
void CharacterJoint::setSwing2Limit(const SoftJointLimit& l) {
    swing2_ = l;
    applySettings();
}

// Takes the smaller of the two limits, so limits given the wrong way round still make a valid
// range.
float CharacterJoint::lowTwist() const {
    return std::clamp(std::min(lowTwist_.limit, highTwist_.limit), -177.0f, 177.0f);
}
float CharacterJoint::highTwist() const {
    return std::clamp(std::max(lowTwist_.limit, highTwist_.limit), -177.0f, 177.0f);
}

std::unique_ptr<btTypedConstraint> CharacterJoint::createConstraint(btRigidBody& a, btRigidBody& b,
                                                                    const btTransform& frameA,
                                                                    const btTransform& frameB) {
    // The unshifted frames are kept because applySettings starts from them on each call; shifting
    // an already shifted frame would add up the offsets.
    frameA_ = frameA;
    frameB_ = frameB;
    auto c = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    return c;
}

void CharacterJoint::applySettings() {
    auto* c = static_cast<btConeTwistConstraint*>(constraint());
    if (!c) return;
    // Bullet's twist range is symmetric: turn the connected frame to the middle of ours.
    const float mid = (lowTwist() + highTwist()) * 0.5f;
    // With the default limits -20 and 70, mid is 25 and span 45, and 25 ± 45 gives back the range.
    const float span = (highTwist() - lowTwist()) * 0.5f;
    const btTransform shift(btQuaternion(btVector3(1, 0, 0), glm::radians(mid)));
    c->setFrames(frameA_ * shift, frameB_);
    // Bullet's swing 1 turns about z and swing 2 about y.
    c->setLimit(glm::radians(std::clamp(swing2_.limit, 0.0f, 177.0f)),
                glm::radians(std::clamp(swing1_.limit, 0.0f, 177.0f)), glm::radians(span));
    c->getRigidBodyB().activate(true);
}

Quat CharacterJoint::allowedRotation(const Quat& relative) const {
    Quat swing, twist;
    joint_math::swingTwist(relative, kRight, swing, twist);
    twist = joint_math::clampTwist(twist, lowTwist(), highTwist());
    swing = joint_math::clampSwing(swing, swing1_.limit, swing2_.limit);
    return swing * twist;
}

}  // namespace engine
