/*
 * Stores a body's settings and passes them on to its Bullet body. Setters keep the value and push
 * it only while body_ exists; PhysicsWorld creates that body in addBody, and rebuildBody runs the
 * apply methods again once the shape and mass frame are known. Velocities and forces go straight
 * to Bullet, while positions go through the transform. Bullet's pose is that of the mass frame, so
 * comFrame_ converts between it and the object's pose. Forces and velocity changes finish by
 * waking the body, as Bullet does not move a sleeping one.
 */
#include "engine/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
// Bullet takes a mass of zero to mean immovable, so setMass(0) stores this instead.
constexpr float kMinMass = 1e-7f;
}

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    // removeBody clears registered_, so a body already taken out by onDisable is not removed
    // twice.
    if (registered_ && world_) world_->removeBody(*this);
}

// The Bullet body exists once addBody returns, but it gets its real shape and pose only when the
// world's flush rebuilds it.
void RigidBody::onEnable() {
    world_ = &runtime().system<PhysicsWorld>();
    world_->addBody(*this);
}

void RigidBody::onDisable() {
    if (world_ && registered_) world_->removeBody(*this);
}

// ---------------------------------------------------------------- settings

void RigidBody::setMass(float mass) {
    mass_ = std::max(mass, kMinMass);
    if (body_) applyMassProperties();
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // A target belongs to kinematic motion only; on a dynamic body movePosition and moveRotation
    // place the object directly.
    hasMoveTarget_ = false;
    // Changes how Bullet files the body and which pairs it may form: rebuild it.
    if (registered_) world_->markDirty(*this);
}

void RigidBody::setUseGravity(bool use) {
    useGravity_ = use;
    if (body_) applyGravityFlag();
}

void RigidBody::setDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    // No step has this length, so the damping counts as not yet computed until applyDamping stores
    // a real one.
    dampingStep_ = -1;
    if (body_ && registered_) applyDamping(world_->runtime().time().fixedDeltaTime);
}

void RigidBody::setAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    dampingStep_ = -1;
    if (body_ && registered_) applyDamping(world_->runtime().time().fixedDeltaTime);
}

void RigidBody::setConstraints(RigidBodyConstraints c) {
    constraints_ = c;
    if (body_) applyFactors();
}

// Needs a live body_ and an up-to-date unitInertia_, which is why rebuildBody sets the inertia
// before calling this.
void RigidBody::applyMassProperties() {
    btRigidBody& b = *body_;
    if (kinematic_) {
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setActivationState(DISABLE_DEACTIVATION);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Inertia grows in proportion to mass, so a new mass needs no work on the shape: a unit
        // inertia of 0.1 at mass 5 gives 0.5.
        b.setMassProps(mass_, unitInertia_ * mass_);
        // Bullet's setActivationState, which activate uses, will not leave DISABLE_DEACTIVATION;
        // without forcing it, a body that was once kinematic could never sleep.
        if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    b.updateInertiaTensor();
    // Comes after the mass, because Bullet's setGravity multiplies the acceleration by the current
    // mass to get a force.
    applyGravityFlag();
}

void RigidBody::applyGravityFlag() {
    btRigidBody& b = *body_;
    if (useGravity_ && !kinematic_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(toBt(world_->gravity()));
    } else {
        // The flag stops Bullet from assigning the world's gravity when the body is added, but a
        // pull already stored would stay, so that is zeroed too.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

void RigidBody::applyDamping(float stepTime) {
    dampingStep_ = stepTime;
    if (!body_) return;
    // Drag removes the fraction drag*dt/(1+drag*dt) of the velocity per step; Bullet scales
    // velocity by (1-d)^dt, so pick d to match for this step length.
    auto toBullet = [stepTime](float drag) {
        // Also keeps 1 / stepTime below from dividing by zero.
        if (drag <= 0 || stepTime <= 0) return 0.0f;
        const float keep = 1.0f / (1.0f + drag * stepTime);
        // Drag 2 at a step of 0.02 s keeps 1 / 1.04 = 0.962 of the velocity per step; 0.962^50 is
        // about 0.14, so d is about 0.86, and Bullet's (1 - d)^0.02 gives 0.962 back.
        return std::clamp(1.0f - std::pow(keep, 1.0f / stepTime), 0.0f, 1.0f);
    };
    body_->setDamping(toBullet(drag_), toBullet(angularDrag_));
}

// Bullet scales motion on each axis by its factor, so FreezePositionY alone gives the linear
// factor (1, 0, 1).
void RigidBody::applyFactors() {
    auto keep = [this](RigidBodyConstraints c) {
        return hasConstraint(constraints_, c) ? 0.0f : 1.0f;
    };
    body_->setLinearFactor(btVector3(keep(RigidBodyConstraints::FreezePositionX),
                                     keep(RigidBodyConstraints::FreezePositionY),
                                     keep(RigidBodyConstraints::FreezePositionZ)));
    body_->setAngularFactor(btVector3(keep(RigidBodyConstraints::FreezeRotationX),
                                      keep(RigidBodyConstraints::FreezeRotationY),
                                      keep(RigidBodyConstraints::FreezeRotationZ)));
}

// Bullet holds one friction and one bounciness per body, so the parts' values are averaged, each
// part counting equally: 0.2 and 0.6 give 0.4. A body without parts keeps the defaults.
void RigidBody::applyMaterial() {
    if (!body_) return;
    float friction = 0.6f, bounciness = 0;
    if (!parts_.empty()) {
        friction = bounciness = 0;
        for (const Collider* c : parts_) {
            friction += c->friction();
            bounciness += c->bounciness();
        }
        friction /= static_cast<float>(parts_.size());
        bounciness /= static_cast<float>(parts_.size());
    }
    body_->setFriction(friction);
    body_->setRestitution(bounciness);
}

void RigidBody::wakeForChange() {
    if (!body_ || kinematic_) return;
    body_->activate(true);
    // Set now, as otherwise it would hold the last step's answer until the next step.
    awake_ = true;
}

btTransform RigidBody::objectWorldTransform() const {
    return toBt(transform().position(), transform().rotation());
}

// ---------------------------------------------------------------- motion

Vec3 RigidBody::velocity() const {
    return body_ ? toVec3(body_->getLinearVelocity()) : pendingVelocity_;
}

void RigidBody::setVelocity(const Vec3& v) {
    if (!body_) {
        // addBody hands this to the new Bullet body, and removeBody saves the live velocity here,
        // so motion survives disabling and enabling a dynamic body.
        pendingVelocity_ = v;
        return;
    }
    if (kinematic_) return;  // a kinematic body's velocity comes from its motion
    body_->setLinearVelocity(toBt(v));
    wakeForChange();
}

Vec3 RigidBody::angularVelocity() const {
    return body_ ? toVec3(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    if (!body_) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (kinematic_) return;
    body_->setAngularVelocity(toBt(w));
    wakeForChange();
}

Vec3 RigidBody::pointVelocity(const Vec3& p) const {
    if (!body_) return pendingVelocity_;
    // Bullet adds the spin's share, w x r, with r taken from the centre of mass: 2 rad/s about z
    // at a point 1 m along x adds 2 m/s along y.
    return toVec3(body_->getVelocityInLocalPoint(toBt(p) - body_->getCenterOfMassPosition()));
}

Vec3 RigidBody::position() const {
    return transform().position();
}
Quat RigidBody::rotation() const {
    return transform().rotation();
}

void RigidBody::setPosition(const Vec3& p) {
    // Only the transform is written here; unlike correctPosition, this leaves Bullet's pose alone.
    transform().setPosition(p);
    teleported_ = true;
}
void RigidBody::setRotation(const Quat& q) {
    transform().setRotation(q);
    teleported_ = true;
}

void RigidBody::correctPosition(const Vec3& p) {
    Transform& t = transform();
    t.setPosition(p);
    // A body not live yet, or about to be rebuilt, is placed from its transform anyway.
    if (!body_ || kinematic_ || !registered_ || dirty_ || !world_) return;
    // The same conversion as in rebuildBody: object pose times mass frame gives the pose Bullet
    // works with.
    const btTransform pose = toBt(t.position(), t.rotation()) * comFrame_;
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    // The body moved outside a step, so its broadphase box must follow or queries would look for
    // it in the old place.
    world_->dynamicsWorld().updateSingleAabb(body_.get());
    // Recorded as if a step had written it, so the change is not taken for a teleport.
    writtenPosition_ = t.position();
    writtenRotation_ = t.rotation();
    // Bullet holds the pose now, as after a step's write-back.
    if (triggers_.empty() && (!t.parent() || !t.parent()->changedSinceSync())) t.markSynced();
}

void RigidBody::movePosition(const Vec3& p) {
    if (!kinematic_) {
        setPosition(p);
        return;
    }
    // The first call fills the other half of the target from the current pose. Later calls leave
    // that half alone, so movePosition and moveRotation combine in either order.
    if (!hasMoveTarget_) moveRotation_ = rotation();
    movePosition_ = p;
    hasMoveTarget_ = true;
    moveSynced_ = false;
    if (registered_) world_->queueMoveTarget(*this);
}

void RigidBody::moveRotation(const Quat& q) {
    if (!kinematic_) {
        setRotation(q);
        return;
    }
    if (!hasMoveTarget_) movePosition_ = position();
    // A target must be a pure rotation; glm turns a zero quaternion into the identity.
    moveRotation_ = glm::normalize(q);
    hasMoveTarget_ = true;
    moveSynced_ = false;
    if (registered_) world_->queueMoveTarget(*this);
}

Vec3 RigidBody::worldCenterOfMass() const {
    // Uses the transform and the last built frame, so it works without a Bullet body. Before the
    // first rebuild the frame is the identity and this is the object's position.
    return toVec3((objectWorldTransform() * comFrame_).getOrigin());
}

Vec3 RigidBody::centerOfMass() const {
    return toVec3(comFrame_.getOrigin());
}

// ---------------------------------------------------------------- forces

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    // Without a live body the force is dropped, not kept for later as a velocity is.
    if (!body_ || kinematic_) return;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it: an acceleration of 3 at
            // mass 4 becomes a force of 12.
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->applyCentralImpulse(f * mass_);
            break;
    }
    wakeForChange();
}

void RigidBody::addRelativeForce(const Vec3& force, ForceMode mode) {
    // Turned by the object's rotation, not Bullet's, whose axes may follow the mass frame instead.
    addForce(rotation() * force, mode);
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!body_ || kinematic_) return;
    const btVector3 f = toBt(force);
    // The lever arm starts at the centre of mass; a force whose line passes through it causes no
    // turn.
    const btVector3 rel = toBt(worldPoint) - body_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            body_->applyImpulse(f * mass_, rel);
            break;
    }
    wakeForChange();
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!body_ || kinematic_) return;
    btVector3 t = toBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // An angular acceleration or velocity change needs the world inertia tensor.
        const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
        const btVector3 inertia = unitInertia_ * mass_;
        // Inertia is a plain vector only along the body's principal axes, so the request is turned
        // into them, scaled per axis and turned back. Asking for 2 about an axis with unit inertia
        // 0.2 at mass 10 gives a torque of 4, which Bullet divides by 2 again.
        t = basis * (inertia * (basis.transpose() * t));
    }
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration:
            body_->applyTorque(t);
            break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            body_->applyTorqueImpulse(t);
            break;
    }
    wakeForChange();
}

void RigidBody::addRelativeTorque(const Vec3& torque, ForceMode mode) {
    addTorque(rotation() * torque, mode);
}

// ---------------------------------------------------------------- sleep

bool RigidBody::isSleeping() const {
    // A body that Bullet has only marked as ready to sleep still counts as awake.
    return body_ && !kinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wakeUp() {
    wakeForChange();
}

void RigidBody::sleep() {
    if (!body_ || kinematic_) return;
    // Cleared first, or the body would carry on with its old motion when something wakes it.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
