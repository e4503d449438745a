/*
 * Joins two rigid bodies with a Bullet constraint that holds their anchors together and limits how
 * far they turn. configure stores the frames and limits and drops any old constraint, so it
 * belongs before addTo. addTo builds the constraint if needed and puts it in the world; removeFrom
 * takes it out but keeps it for the next addTo.
 */
#include "engine/anim/puppet/muscle_joint.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {
// Share of the position error corrected per step: 0.8 nominally leaves 0.2 of a gap after one step
// and 0.04 after two.
constexpr float kSocketErp = 0.8f;
}

// Defined here because the header only forward-declares the constraint, and unique_ptr needs the
// complete type to delete it.
MuscleJoint::MuscleJoint() = default;
MuscleJoint::~MuscleJoint() = default;
MuscleJoint::MuscleJoint(MuscleJoint&&) noexcept = default;
MuscleJoint& MuscleJoint::operator=(MuscleJoint&&) noexcept = default;

void MuscleJoint::configure(const Vec3& anchorInParent, const Quat& frameInParent, const Quat& frameInChild,
                            const MuscleSettings& settings, float damping) {
    anchorInParent_ = anchorInParent;
    frameInParent_ = frameInParent;
    frameInChild_ = frameInChild;
    // Settings give the limits in degrees, while Bullet takes radians.
    lower_ = glm::radians(settings.lowerLimit);
    upper_ = glm::radians(settings.upperLimit);
    damping_ = damping;
    constraint_.reset();
    bodyA_ = bodyB_ = nullptr;
}

void MuscleJoint::rebuild(RigidBody& parent, RigidBody& child) {
    bodyA_ = parent.bulletBody();
    bodyB_ = child.bulletBody();
    // Bullet wants the frames relative to each body's centre of mass.
    const btTransform inA = parent.centerOfMassFrame().inverse() * toBt(anchorInParent_, frameInParent_);
    // The child's anchor is its own object origin, hence the zero offset.
    const btTransform inB = child.centerOfMassFrame().inverse() * toBt(Vec3(0), frameInChild_);
    constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(*bodyA_, *bodyB_, inA, inB);
    // Equal lower and upper limits lock an axis, so the anchors cannot drift apart.
    constraint_->setLinearLowerLimit(btVector3(0, 0, 0));
    constraint_->setLinearUpperLimit(btVector3(0, 0, 0));
    constraint_->setAngularLowerLimit(toBt(lower_));
    constraint_->setAngularUpperLimit(toBt(upper_));
    // The sockets close within a step or two, so the position pass has little left to do.
    for (int axis = 0; axis < 3; ++axis) {
        constraint_->setParam(BT_CONSTRAINT_STOP_ERP, kSocketErp, axis);
        constraint_->setParam(BT_CONSTRAINT_STOP_CFM, 0, axis);
    }
    if (damping_ > 0) {
        // Axes 0 to 2 are linear and 3 to 5 angular. A spring with zero stiffness pulls towards no
        // angle and only damps the turning.
        for (int axis = 3; axis < 6; ++axis) {
            constraint_->enableSpring(axis, true);
            constraint_->setStiffness(axis, 0);
            constraint_->setDamping(axis, damping_);
        }
    }
}

void MuscleJoint::addTo(btDiscreteDynamicsWorld& world, RigidBody& parent, RigidBody& child) {
    if (inWorld_ || !parent.bulletBody() || !child.bulletBody()) return;
    // The constraint refers to its bodies directly, so one built for other Bullet objects cannot
    // be reused.
    if (!constraint_ || bodyA_ != parent.bulletBody() || bodyB_ != child.bulletBody()) rebuild(parent, child);
    // The puppet keeps its own muscles from colliding, so the joint need not.
    world.addConstraint(constraint_.get(), false);
    inWorld_ = true;
}

void MuscleJoint::removeFrom(btDiscreteDynamicsWorld& world) {
    // Makes this harmless after an addTo that returned early because a body had no Bullet object.
    if (!inWorld_) return;
    world.removeConstraint(constraint_.get());
    inWorld_ = false;
}

}  // namespace engine
