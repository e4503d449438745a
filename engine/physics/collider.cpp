/*
 * Ties a collider component to the physics world. Enabling registers it and disabling removes it;
 * in between, changes to shape or trigger state only mark it pending, and the world applies them
 * at its next flush. Getters that need the built shape or object flush first, while friction and
 * bounciness go straight to the live objects.
 */
#include "engine/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include <atomic>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {
// Atomic, so colliders constructed on different threads still get distinct serials.
std::atomic<uint64_t> gNextSerial{1};
}

Collider::Collider() : serial_(gNextSerial++) {}

Collider::~Collider() {
    // Normally removed on disable; never leave Bullet holding a freed object.
    if (registered_ && world_) world_->removeCollider(*this);
}

void Collider::onEnable() {
    world_ = &runtime().system<PhysicsWorld>();
    world_->addCollider(*this);
}

void Collider::onDisable() {
    if (world_ && registered_) world_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (registered_) world_->markPending(*this);
}

void Collider::setCenter(const Vec3& c) {
    center_ = c;
    shapeChanged();
}

void Collider::shapeChanged() {
    builtScale_ = Vec3(0);  // forces a rebuild
    if (registered_) world_->markPending(*this);
}

void Collider::setFriction(float f) {
    friction_ = std::max(0.0f, f);
    if (ownObject_) ownObject_->setFriction(friction_);
    // A shape that is part of a body has no object of its own, so the body has to take up the new
    // value.
    if (body_) body_->applyMaterial();
}

void Collider::setBounciness(float b) {
    bounciness_ = std::clamp(b, 0.0f, 1.0f);
    if (ownObject_) ownObject_->setRestitution(bounciness_);
    if (body_) body_->applyMaterial();
}

RigidBody* Collider::attachedRigidBody() const {
    if (!registered_) return nullptr;
    // While a change is pending body_ may be out of date, so the world works out the answer
    // instead.
    return pending_ ? world_->resolveBody(*this) : body_;
}

btCollisionObject* Collider::collisionObject() const {
    if (registered_ && pending_) world_->flush();
    if (ownObject_) return ownObject_.get();
    return body_ && !pending_ ? body_->bulletBody() : nullptr;
}

btCollisionShape* Collider::collisionShape() const {
    if (registered_ && pending_) world_->flush();
    return shape_.get();
}

btTransform Collider::shapeWorldTransform() const {
    const Transform& t = transform();
    const Quat rotation = t.rotation();
    // Scale comes before rotation: centre (1, 0, 0) at scale 2 lies two units along the object's
    // rotated x axis.
    const Vec3 offset = rotation * (center_ * t.lossyScale());
    return toBt(t.position() + offset, rotation);
}

ColliderBounds Collider::bounds() const {
    if (!registered_) return {transform().position(), Vec3(0)};
    world_->flush();
    if (!shape_) return {transform().position(), Vec3(0)};
    btVector3 min, max;
    shape_->getAabb(shapeWorldTransform(), min, max);
    return ColliderBounds::fromMinMax(toVec3(min), toVec3(max));
}

Vec3 Collider::closestPoint(const Vec3& point) const {
    if (!registered_) return point;
    world_->flush();
    if (!shape_) return point;
    const btTransform pose = shapeWorldTransform();
    // The pose carries no scale, since that is baked into the shape, so distances stay the same in
    // shape space and back.
    const Vec3 local = toVec3(pose.invXform(toBt(point)));
    return toVec3(pose * toBt(closestPointInShape(local)));
}

}  // namespace engine
