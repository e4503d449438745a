/*
 * Runs one physics step of a kinematic capsule character and keeps its pose in line with its
 * transform. simulate() takes in outside changes to the transform, lets each stage work on
 * position_ and rotation_, and writes the pose back only at the end. The controller is called
 * between stages, and live() is tested afterwards because a callback may disable the motor. Ground
 * found in one step is remembered as a platform, whose motion carries the character at the start
 * of the next. Enabling registers the motor with MotorSystem; disabling removes it and clears its
 * motion state.
 */
#include "engine/motor/character_motor.h"

#include <algorithm>
#include <cmath>

#include "engine/motor/motor_system.h"
#include "engine/motor/velocity_clip.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// The part of q that turns about axis.
Quat twistAbout(const Quat& q, const Vec3& axis) {
    Vec3 v(q.x, q.y, q.z);
    // Keeping w and projecting the vector part onto the unit axis, then renormalising, leaves just
    // the twist. A quarter turn about the axis comes back unchanged; one about a perpendicular
    // axis projects to zero and gives identity.
    Vec3 p = axis * glm::dot(v, axis);
    Quat t(q.w, p.x, p.y, p.z);
    float len = glm::length(glm::vec4(t.w, t.x, t.y, t.z));
    // A half turn about a perpendicular axis has w and projection both near zero, so there is
    // nothing to divide by.
    return len < 1e-6f ? identityQuat() : Quat(t.w / len, t.x / len, t.y / len, t.z / len);
}

}  // namespace

CharacterMotor::~CharacterMotor() = default;

// ------------------------------------------------------------------ set-up and lifetime

void CharacterMotor::onCreate() {
    setUpParts();
    position_ = transform().position();
    rotation_ = transform().rotation();
    // Recorded as already written, so adoptTransformPose() reacts only if something else moves the
    // object later.
    writtenPosition_ = position_;
    writtenRotation_ = rotation_;
}

void CharacterMotor::setUpParts() {
    // The body goes on first so the capsule joins it rather than becoming level geometry.
    if (settings_.kinematicBody) {
        RigidBody* body = getComponent<RigidBody>();
        if (!body) body = object().addComponent<RigidBody>();
        body->setKinematic(true);
        body->setUseGravity(false);
        body_ = body;
    }
    CapsuleCollider* capsule = getComponent<CapsuleCollider>();
    if (!capsule) capsule = object().addComponent<CapsuleCollider>();
    capsule_ = capsule;
    applyCapsuleDimensions();
}

void CharacterMotor::applyCapsuleDimensions() {
    // The radius is clamped first because the height limit depends on it: radius 0.5 with height
    // 0.8 becomes height 1.0, a sphere.
    settings_.capsuleRadius = std::max(settings_.capsuleRadius, 0.01f);
    settings_.capsuleHeight = std::max(settings_.capsuleHeight, settings_.capsuleRadius * 2);
    queries_.setCapsule(settings_.capsuleRadius, settings_.capsuleHeight);
    if (CapsuleCollider* c = capsule_.get()) {
        c->setDirection(1);
        c->setRadius(settings_.capsuleRadius);
        c->setHeight(settings_.capsuleHeight);
        // Raised by half the height so that the object's origin is the capsule's bottom, which is
        // what position_ means throughout.
        c->setCenter({0, settings_.capsuleHeight * 0.5f, 0});
    }
}

void CharacterMotor::setSettings(const CharacterMotorSettings& settings) {
    settings_ = settings;
    applyCapsuleDimensions();
}

void CharacterMotor::setCapsuleDimensions(float radius, float height) {
    settings_.capsuleRadius = radius;
    settings_.capsuleHeight = height;
    applyCapsuleDimensions();
}

void CharacterMotor::onEnable() {
    setPartsEnabled(true);
    // The object may have moved while the motor was off, so the pose is read again before stepping
    // resumes.
    position_ = transform().position();
    rotation_ = transform().rotation();
    writtenPosition_ = position_;
    writtenRotation_ = rotation_;
    runtime().system<MotorSystem>().add(*this);
}

void CharacterMotor::onDisable() {
    runtime().system<MotorSystem>().remove(*this);
    setPartsEnabled(false);
    // Re-enabling then starts airborne and at rest, with no snapping or platform carry based on
    // old ground.
    grounding_ = {};
    lastGrounding_ = {};
    velocity_ = Vec3(0);
    baseVelocity_ = Vec3(0);
    dropPlatform();
}

void CharacterMotor::onDestroy() {
    if (MotorSystem* s = runtime().findSystem<MotorSystem>()) s->remove(*this);
}

void CharacterMotor::setPartsEnabled(bool enabled) {
    if (CapsuleCollider* c = capsule_.get()) c->setEnabled(enabled);
    if (RigidBody* b = body_.get()) b->setEnabled(enabled);
}

CapsuleCollider* CharacterMotor::capsule() const {
    return capsule_.get();
}

RigidBody* CharacterMotor::rigidBody() const {
    return body_.get();
}

void CharacterMotor::setController(CharacterController* controller) {
    // A controller that is not a component has no handle to watch, so its owner must replace it
    // here before destroying it. Null clears the controller.
    controller_ = controller;
    auto* component = dynamic_cast<Component*>(controller);
    controllerIsComponent_ = component != nullptr;
    controllerComponent_ = component;
}

CharacterController* CharacterMotor::controller() const {
    // The raw pointer would dangle once the component is destroyed; the handle reveals that.
    if (controllerIsComponent_ && !controllerComponent_) return nullptr;
    return controller_;
}

// ------------------------------------------------------------------ pose

void CharacterMotor::setTransientPosition(const Vec3& p) {
    position_ = p;
    // Inside a step only the working pose changes, and simulate() writes it out at the end.
    if (!inStep_) writePose();
}

void CharacterMotor::setTransientRotation(const Quat& q) {
    rotation_ = glm::normalize(q);
    if (!inStep_) writePose();
}

void CharacterMotor::setPosition(const Vec3& p) {
    dropPlatform();
    setTransientPosition(p);
}

void CharacterMotor::setRotation(const Quat& q) {
    setTransientRotation(q);
}

void CharacterMotor::adoptTransformPose() {
    // Someone else moved the object (a spawn, a parent): start from where it is now.
    Vec3 p = transform().position();
    // Compared with what was last written, not with position_, so only outside moves count.
    if (glm::length(p - writtenPosition_) > 1e-5f) {
        position_ = p;
        dropPlatform();
    }
    Quat q = transform().rotation();
    // The absolute value treats q and -q as the same rotation. Turns below roughly 0.16 degrees
    // are ignored.
    if (std::abs(glm::dot(q, writtenRotation_)) < 1 - 1e-6f) rotation_ = q;
}

void CharacterMotor::writePose() {
    transform().setPositionAndRotation(position_, rotation_);
    // Read back because conversion through a parent can round the values, which would otherwise
    // look like an outside move.
    writtenPosition_ = transform().position();
    writtenRotation_ = transform().rotation();
}

Vec3 CharacterMotor::directionTangentToSurface(const Vec3& direction,
                                               const Vec3& surfaceNormal) const {
    return engine::directionTangentToSurface(direction, surfaceNormal, characterUp());
}

void CharacterMotor::forceUnground(float time) {
    // A shorter request never cuts a longer one: 0.05 while 0.1 remains leaves 0.1.
    ungroundTime_ = std::max(ungroundTime_, time);
}

StabilityRules CharacterMotor::stabilityRules() const {
    StabilityRules r;
    r.up = characterUp();
    r.maxStableSlopeAngle = settings_.maxStableSlopeAngle;
    r.ledgeHandling = settings_.ledgeHandling;
    r.maxStableDistanceFromLedge = settings_.maxStableDistanceFromLedge;
    r.maxStableDenivelationAngle = settings_.maxStableDenivelationAngle;
    return r;
}

const btCollisionObject* CharacterMotor::selfObject() const {
    CapsuleCollider* c = capsule_.get();
    return c ? c->collisionObject() : nullptr;
}

// ------------------------------------------------------------------ the step

void CharacterMotor::simulate(float dt) {
    // A positive dt is also needed by followPlatform(), which divides by it.
    if (!live() || dt <= 0) return;
    PhysicsWorld& world = runtime().system<PhysicsWorld>();
    adoptTransformPose();
    queries_.begin(world, selfObject(), world.collisionMask(object().layer()), controller());
    inStep_ = true;
    // Clears the flag on every return path; if it stayed set, later setTransientPosition() calls
    // would not reach the transform.
    struct StepEnd {
        bool& flag;
        ~StepEnd() { flag = false; }
    } stepEnd{inStep_};

    // Every callback may switch the motor off; the step then ends where it is.
    if (CharacterController* c = controller()) c->beforeCharacterUpdate(dt);
    if (!live()) return;

    followPlatform(dt);
    resolveOverlaps();
    if (!live()) return;

    // Must sit between followPlatform(), which needs the previous grounding, and probeGround(),
    // which resets it and consults lastGrounding_ for snapping.
    lastGrounding_ = grounding_;
    probeGround();
    if (!live()) return;
    if (settings_.preserveBaseVelocityOnLeave && lastGrounding_.isStableOnGround &&
        !grounding_.isStableOnGround) {
        // Leaving a platform that moves at (3,0,0) with velocity (1,0,5) gives (4,0,5), before the
        // controller is asked for its own velocity.
        velocity_ += baseVelocity_;
    }
    if (CharacterController* c = controller()) c->postGroundingUpdate(dt);
    if (!live()) return;

    if (CharacterController* c = controller()) {
        Quat q = rotation_;
        c->updateRotation(q, dt);
        rotation_ = glm::normalize(q);
        if (!live()) return;
    }
    if (CharacterController* c = controller()) {
        // The controller answers through the reference; a setVelocity() call made inside this
        // callback is overwritten by v.
        Vec3 v = velocity_;
        c->updateVelocity(v, dt);
        velocity_ = v;
        if (!live()) return;
    }

    move(velocity_ * dt);
    if (!live()) return;
    // Counted down after the move, which also checks it. With dt 0.02, a 0.1 request made in
    // updateVelocity() skips the next four ground probes.
    ungroundTime_ = std::max(0.0f, ungroundTime_ - dt);

    if (CharacterController* c = controller()) c->afterCharacterUpdate(dt);
    if (!live()) return;
    trackPlatform();
    writePose();
}

// ------------------------------------------------------------------ platforms

void CharacterMotor::followPlatform(float dt) {
    baseVelocity_ = Vec3(0);
    if (!platform_.active || !grounding_.isStableOnGround) return;
    Collider* c = platform_.collider.get();
    // The object pointer is compared before it is used, since the collider may be gone or have a
    // different collision object by now.
    if (!c || c->collisionObject() != platform_.object) {
        dropPlatform();
        return;
    }
    btTransform now = MotorQueries::partTransform(*platform_.object, platform_.child);
    // Maps the platform's remembered pose to its current one, so applying it to a point also
    // swings that point around a turning platform.
    btTransform delta = now * platform_.pose.inverse();
    Vec3 carried = toVec3(delta(toBt(position_)));
    // Only the turn about up is taken over, so a tilting platform does not tip the character.
    Quat turn = twistAbout(rotationOf(delta), characterUp());
    // Computed before position_ is replaced: a carry of 0.1 in 0.02 seconds gives a speed of 5.
    baseVelocity_ = (carried - position_) / dt;
    // No sweep is made here; resolveOverlaps() runs next and pushes the capsule out of anything it
    // was carried into.
    position_ = carried;
    rotation_ = glm::normalize(turn * rotation_);
}

void CharacterMotor::trackPlatform() {
    platform_.active = false;
    if (!grounding_.isStableOnGround || !groundHit_.object || !groundHit_.collider) return;
    platform_.collider = groundHit_.collider;
    platform_.object = groundHit_.object;
    platform_.child = groundHit_.child;
    // The pose is sampled at the end of the step, so the next followPlatform() sees just the
    // platform's motion since then.
    platform_.pose = MotorQueries::partTransform(*groundHit_.object, groundHit_.child);
    platform_.active = true;
}

}  // namespace engine
