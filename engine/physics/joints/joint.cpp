/*
 * Keeps a joint's settings and its place in the physics world, without building constraints
 * itself. Enabling adds the joint to the world and disabling removes it. Setters that change the
 * frames go through reconfigure, which clears the configured mark and then calls recreate; that
 * only marks a registered joint as pending with the world.
 */
#include "engine/physics/joints/joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

Joint::~Joint() {
    // Normally removed on disable; never leave Bullet holding a freed constraint.
    if (registered_ && world_) world_->removeJoint(*this);
}

void Joint::onEnable() {
    world_ = &runtime().system<PhysicsWorld>();
    world_->addJoint(*this);
}

void Joint::onDisable() {
    if (world_ && registered_) world_->removeJoint(*this);
}

RigidBody* Joint::connectedBody() const {
    return connectedBody_.get();
}

void Joint::setConnectedBody(RigidBody* body) {
    if (hasConnectedBody_ && connectedBody_.get() == body) return;
    connectedBody_ = body;
    hasConnectedBody_ = body != nullptr;
    reconfigure();
}

void Joint::setAnchor(const Vec3& a) {
    anchor_ = a;
    reconfigure();
}

void Joint::setAxis(const Vec3& a) {
    axis_ = a;
    reconfigure();
}

void Joint::setSecondaryAxisValue(const Vec3& a) {
    secondaryAxis_ = a;
    reconfigure();
}

void Joint::setAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    reconfigure();
}

void Joint::setConnectedAnchor(const Vec3& a) {
    connectedAnchor_ = a;
    // With auto-configure on, the value is only stored and nothing is rebuilt.
    if (!autoConfigure_) reconfigure();
}

void Joint::setEnableCollision(bool on) {
    if (enableCollision_ == on) return;
    enableCollision_ = on;
    // Skips reconfigure, because the joint frames do not depend on this setting.
    recreate();
}

void Joint::reconfigure() {
    configured_ = false;
    recreate();
}

void Joint::recreate() {
    if (registered_) world_->markPending(*this);
}

Vec3 Joint::currentForce() const {
    // Body b is this object's own body. Without a constraint, feedback_ may still hold old values,
    // so zero is returned.
    return constraint_ ? toVec3(feedback_.m_appliedForceBodyB) : Vec3(0);
}

Vec3 Joint::currentTorque() const {
    return constraint_ ? toVec3(feedback_.m_appliedTorqueBodyB) : Vec3(0);
}

}  // namespace engine
