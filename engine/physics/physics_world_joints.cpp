// The world's side of joints: joining and leaving Bullet, breaking, and projection.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/joints/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_helpers.h"

namespace engine {

using physics_detail::depthOf;

namespace {

// Joint frame axes from the primary and secondary axis: x along the first, y as close to
// the second as a right angle allows.
btMatrix3x3 jointBasis(const Vec3& axis, const Vec3& secondary) {
    Vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : kRight;
    Vec3 y = secondary - x * glm::dot(secondary, x);
    if (glm::length(y) < 1e-6f) {
        y = std::abs(x.y) < 0.9f ? kUp - x * x.y : kForward - x * x.z;
    }
    y = glm::normalize(y);
    const Vec3 z = glm::cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

btTransform objectPose(const Transform& t) {
    return toBt(t.position(), t.rotation());
}

}  // namespace

void PhysicsWorld::addJoint(Joint& j) {
    if (j.registered_) return;
    j.registered_ = true;
    j.world_ = this;
    joints_.push_back(&j);
    markPending(j);
}

void PhysicsWorld::markPending(Joint& j) {
    if (!j.registered_ || j.pending_) return;
    j.pending_ = true;
    pendingJoints_.push_back(&j);
}

void PhysicsWorld::removeJoint(Joint& j) {
    if (!j.registered_) return;
    j.registered_ = false;
    j.pending_ = false;
    disconnectJoint(j);
    std::erase(joints_, &j);
    std::erase(pendingJoints_, &j);
}

void PhysicsWorld::jointsOfBodyChanged(RigidBody& b) {
    // The body's Bullet frame moves or goes: its joints leave and come back after the flush.
    for (Joint* j : joints_) {
        if (j->ownBody_ == &b || j->connectedRaw_ == &b) disconnectJoint(*j);
        if (j->broken_) continue;
        if (&j->object() == &b.object() || j->connectedBody() == &b) markPending(*j);
    }
}

void PhysicsWorld::disconnectJoint(Joint& j) {
    if (!j.constraint_) return;
    world_->removeConstraint(j.constraint_.get());
    j.constraint_.reset();
    j.ownBody_ = nullptr;
    j.connectedRaw_ = nullptr;
}

void PhysicsWorld::connectJoint(Joint& j) {
    disconnectJoint(j);
    if (j.broken_) return;
    RigidBody* own = nullptr;
    bool hasBody = false;
    for (auto& c : j.object().components()) {
        auto* b = dynamic_cast<RigidBody*>(c.get());
        if (!b || b->isDestroyed()) continue;
        hasBody = true;
        if (b->registered_) own = b;
    }
    if (!own) {
        // A body that is only disabled brings the joint back when it returns.
        if (!hasBody && !j.warnedNoBody_) {
            Log::error("Joint on \"" + j.object().name() +
                       "\" needs a rigid body on its object; it does nothing until one is there");
            j.warnedNoBody_ = true;
        }
        return;
    }
    RigidBody* other = j.connectedBody();
    if (j.hasConnectedBody_ && (!other || !other->registered_)) return;  // waits for it
    if (other == own) {
        Log::error("Joint on \"" + j.object().name() + "\" is connected to its own body");
        return;
    }
    if (!j.configured_) configureJoint(j, *own, other);

    // Bullet's frames are relative to each body's centre-of-mass frame.
    j.frameB_ = own->comFrame_.inverse() * j.frameInOwn_;
    j.frameA_ = other ? other->comFrame_.inverse() * j.frameInConnected_ : j.frameInConnected_;
    btRigidBody& a = other ? *other->body_ : btTypedConstraint::getFixedBody();
    j.constraint_ = j.createConstraint(a, *own->body_, j.frameA_, j.frameB_);
    j.feedback_ = btJointFeedback{};
    j.constraint_->setJointFeedback(&j.feedback_);
    j.constraint_->enableFeedback(true);
    world_->addConstraint(j.constraint_.get(), !j.enableCollision_);
    j.ownBody_ = own;
    j.connectedRaw_ = other;
    j.applySettings();
}

void PhysicsWorld::configureJoint(Joint& j, RigidBody& own, RigidBody* other) {
    // The joint frame in the object's unscaled space; the anchor scales with the object.
    const Transform& ot = own.transform();
    j.frameInOwn_ =
        btTransform(jointBasis(j.axis_, j.secondaryAxis_), toBt(j.anchor_ * ot.lossyScale()));
    const btTransform world = objectPose(ot) * j.frameInOwn_;
    const btTransform connectedPose =
        other ? objectPose(other->transform()) : btTransform::getIdentity();
    // The joint rests in the pose it starts in; the connected anchor is found or given.
    j.frameInConnected_ = connectedPose.inverse() * world;
    if (j.autoConfigure_) {
        const Vec3 p = positionOf(world);
        j.connectedAnchor_ = other ? other->transform().inverseTransformPoint(p) : p;
    } else {
        const Vec3 p =
            other ? other->transform().transformPoint(j.connectedAnchor_) : j.connectedAnchor_;
        j.frameInConnected_.setOrigin(connectedPose.invXform(toBt(p)));
    }
    j.configured_ = true;
}

void PhysicsWorld::checkJointBreaks() {
    for (Joint* j : joints_) {
        if (!j->constraint_) continue;
        if (j->breakForce_ == kUnbreakable && j->breakTorque_ == kUnbreakable) continue;
        const btJointFeedback& fb = j->feedback_;
        const btVector3 force = fb.m_appliedForceBodyB;
        // Torque about the joint's anchor rather than the body's centre of mass.
        const btRigidBody& b = *j->ownBody_->body_;
        const btVector3 arm =
            (b.getWorldTransform() * j->frameB_).getOrigin() - b.getCenterOfMassPosition();
        const btVector3 torque = fb.m_appliedTorqueBodyB - arm.cross(force);
        const float f = force.length();
        if (f <= j->breakForce_ && torque.length() <= j->breakTorque_) continue;
        disconnectJoint(*j);
        j->broken_ = true;
        breaks_.push_back({j, f});
    }
}

void PhysicsWorld::dispatchJointBreaks() {
    std::vector<JointBreak> breaks;
    breaks.swap(breaks_);
    for (const JointBreak& br : breaks) {
        Joint* j = br.joint.get();
        if (!j) continue;
        std::vector<JointBreakListener*> listeners;
        j->object().getComponents(listeners);
        for (JointBreakListener* l : listeners) l->onJointBreak(*j, br.force);
        if (Joint* still = br.joint.get()) {
            still->broken.raise(*still, br.force);
            if (Joint* again = br.joint.get()) runtime_->destroy(again);
        }
    }
}

void PhysicsWorld::projectJoints() {
    projected_.clear();
    for (Joint* j : joints_) {
        if (j->constraint_ && j->projectionMode_ != JointProjectionMode::None)
            projected_.push_back(j);
    }
    if (projected_.empty()) return;
    // Links nearer the root first, so a chain is pulled back from its root outwards.
    std::stable_sort(projected_.begin(), projected_.end(), [](const Joint* x, const Joint* y) {
        return depthOf(x->transform()) < depthOf(y->transform());
    });
    for (Joint* j : projected_) {
        btRigidBody& own = *j->ownBody_->body_;
        btRigidBody* other = j->connectedRaw_ ? j->connectedRaw_->body_.get() : nullptr;
        const btTransform worldA =
            (other ? other->getWorldTransform() : btTransform::getIdentity()) * j->frameA_;
        const btTransform worldB = own.getWorldTransform() * j->frameB_;
        const btTransform rel = worldA.inverse() * worldB;
        const Quat relRotation = rotationOf(rel);
        const Vec3 relOffset = positionOf(rel);
        const Quat allowedRotation = j->allowedRotation(relRotation);
        const Vec3 allowedOffset = j->allowedOffset(relOffset);
        const bool fixRotation = angleBetween(relRotation, allowedRotation) > j->projectionAngle_;
        const bool fixPosition = glm::distance(relOffset, allowedOffset) > j->projectionDistance_;
        if (!fixRotation && !fixPosition) continue;
        const btTransform wanted = toBt(fixPosition ? allowedOffset : relOffset,
                                        fixRotation ? allowedRotation : relRotation);
        // This object's body snaps back to the connected one; a kinematic one stays and the
        // connected body is moved instead.
        btRigidBody* moved = nullptr;
        btTransform pose;
        if (!j->ownBody_->isKinematic()) {
            moved = &own;
            pose = worldA * wanted * j->frameB_.inverse();
        } else if (other && !j->connectedRaw_->isKinematic()) {
            moved = other;
            pose = worldB * wanted.inverse() * j->frameA_.inverse();
        }
        if (!moved) continue;
        moved->setWorldTransform(pose);
        moved->setInterpolationWorldTransform(pose);
        moved->activate(true);
    }
}

}  // namespace engine
