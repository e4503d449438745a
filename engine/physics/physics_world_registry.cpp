// The world's registry: colliders, bodies and joints joining and leaving, and the flush
// that brings Bullet up to date with them.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/joints/joint.h"
#include "engine/physics/object_kinds.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_helpers.h"

namespace engine {

using physics_detail::eraseValue;

namespace {
constexpr float kSleepLinearSpeed = 0.1f;   // m/s
constexpr float kSleepAngularSpeed = 0.1f;  // rad/s
}  // namespace

// ---------------------------------------------------------------- registration

void PhysicsWorld::addCollider(Collider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.world_ = this;
    colliders_.push_back(&c);
    markPending(c);
}

void PhysicsWorld::markPending(Collider& c) {
    if (!c.registered_ || c.pending_) return;
    c.pending_ = true;
    pendingColliders_.push_back(&c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    c.pending_ = false;
    eraseValue(colliders_, &c);
    eraseValue(pendingColliders_, &c);
    RigidBody* formerBody = c.body_;
    detachCollider(c);
    c.shape_.reset();
    c.builtScale_ = Vec3(0);
    // Last: the other parties' listeners may query the world.
    contacts_->colliderRemoved(c, formerBody);
}

void PhysicsWorld::addBody(RigidBody& b) {
    if (b.registered_) return;
    b.registered_ = true;
    b.world_ = this;
    bodies_.push_back(&b);
    bodyListsDirty_ = true;
    b.syncSlot_ = moved_.follow(b);
    if (b.hasMoveTarget_) queueMoveTarget(b);
    b.emptyShape_ = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, b.emptyShape_.get(),
                                                  btVector3(0.1f, 0.1f, 0.1f) * b.mass_);
    b.body_ = std::make_unique<btRigidBody>(info);
    // Bullet's default thresholds put slow bodies (a door settling on its spring) to sleep
    // early; these match what level designers tune for.
    b.body_->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    b.body_->setUserIndex(kBodyObjectKind);
    b.body_->setUserPointer(&b);
    b.body_->setLinearVelocity(toBt(b.pendingVelocity_));
    b.body_->setAngularVelocity(toBt(b.pendingAngularVelocity_));
    markDirty(b);
    // Colliders below may have been static or part of a body further up.
    repairSubtree(b.transform());
    jointsOfBodyChanged(b);
}

void PhysicsWorld::markDirty(RigidBody& b) {
    if (!b.registered_ || b.dirty_) return;
    b.dirty_ = true;
    dirtyBodies_.push_back(&b);
}

void PhysicsWorld::removeBody(RigidBody& b) {
    if (!b.registered_) return;
    b.registered_ = false;
    b.dirty_ = false;
    eraseValue(bodies_, &b);
    eraseValue(dirtyBodies_, &b);
    eraseValue(writeOrder_, &b);
    eraseValue(dynamicBodies_, &b);
    if (b.moveQueued_) eraseValue(moveTargets_, &b);
    b.moveQueued_ = false;
    bodyListsDirty_ = true;
    moved_.unfollow(b, b.syncSlot_);
    b.pendingVelocity_ = toVec3(b.body_->getLinearVelocity());
    b.pendingAngularVelocity_ = toVec3(b.body_->getAngularVelocity());
    jointsOfBodyChanged(b);
    removeBulletBody(b);
    // Its colliders become static or join a body further up.
    for (Collider* c : b.parts_) {
        c->body_ = nullptr;
        c->childIndex_ = -1;
        markPending(*c);
    }
    for (Collider* c : b.triggers_) markPending(*c);
    b.parts_.clear();
    retire(std::move(b.compound_));
    b.body_.reset();
    b.emptyShape_.reset();
}

void PhysicsWorld::repairSubtree(Transform& root) {
    std::vector<Collider*> found;
    root.object().getComponentsInChildren(found, true);
    for (Collider* c : found) markPending(*c);
}

RigidBody* PhysicsWorld::resolveBody(const Collider& c) const {
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        for (auto& comp : t->object().components()) {
            auto* b = dynamic_cast<RigidBody*>(comp.get());
            if (b && b->registered_) return b;
        }
    }
    return nullptr;
}

void PhysicsWorld::retire(std::unique_ptr<btCollisionShape> shape) {
    // Bullet may still point at an old shape until the flush is done with it.
    if (shape) retiredShapes_.push_back(std::move(shape));
}

// ---------------------------------------------------------------- flush

void PhysicsWorld::flush() {
    if (refilter_) refilterAll();
    while (!pendingColliders_.empty()) {
        std::vector<Collider*> batch;
        batch.swap(pendingColliders_);
        for (Collider* c : batch) {
            if (!c->registered_ || !c->pending_) continue;
            c->pending_ = false;
            attachCollider(*c);
        }
    }
    while (!dirtyBodies_.empty()) {
        std::vector<RigidBody*> batch;
        batch.swap(dirtyBodies_);
        for (RigidBody* b : batch) {
            if (b->registered_ && b->dirty_) rebuildBody(*b);
        }
    }
    // Joints last: they need their bodies' final frames.
    while (!pendingJoints_.empty()) {
        std::vector<Joint*> batch;
        batch.swap(pendingJoints_);
        for (Joint* j : batch) {
            if (!j->registered_ || !j->pending_) continue;
            j->pending_ = false;
            connectJoint(*j);
        }
    }
    retiredShapes_.clear();
}

void PhysicsWorld::attachCollider(Collider& c) {
    detachCollider(c);
    const Vec3 scale = c.transform().lossyScale();
    retire(std::move(c.shape_));
    c.shape_ = c.buildShape(scale);
    c.builtScale_ = scale;
    c.syncedLayer_ = c.object().layer();
    RigidBody* body = resolveBody(c);
    c.body_ = body;
    if (body && !c.isTrigger()) {
        body->parts_.push_back(&c);
        markDirty(*body);
    } else {
        if (body) body->triggers_.push_back(&c);
        addOwnObject(c);
    }
}

void PhysicsWorld::detachCollider(Collider& c) {
    if (c.ownObject_) removeOwnObject(c);
    if (RigidBody* b = c.body_) {
        eraseValue(b->parts_, &c);
        eraseValue(b->triggers_, &c);
        markDirty(*b);
    }
    c.body_ = nullptr;
    c.childIndex_ = -1;
}

void PhysicsWorld::addOwnObject(Collider& c) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape_.get());
    obj->setUserIndex(kColliderObjectKind);
    obj->setUserPointer(&c);
    obj->setWorldTransform(c.shapeWorldTransform());
    obj->setFriction(c.friction());
    obj->setRestitution(c.bounciness());
    int flags = 0;
    int group = 0;
    if (c.isTrigger()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        group = btBroadphaseProxy::SensorTrigger;
    }
    if (c.body_) {
        // A trigger riding on a body: moved by us every step, never asleep.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setActivationState(DISABLE_DEACTIVATION);
        if (!group) group = btBroadphaseProxy::KinematicFilter;
    } else {
        // Static: Bullet need not look at it unless something active comes near.
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        obj->setActivationState(ISLAND_SLEEPING);
        if (!group) group = btBroadphaseProxy::StaticFilter;
    }
    obj->setCollisionFlags(obj->getCollisionFlags() | flags);
    world_->addCollisionObject(obj.get(), group, btBroadphaseProxy::AllFilter);
    c.ownObject_ = std::move(obj);
    ContactTracker::markListeners(c);
    looseColliders_.push_back(&c);
    c.syncSlot_ = moved_.follow(c);
    if (c.body_) bodyTriggers_.push_back(&c);
}

void PhysicsWorld::removeOwnObject(Collider& c) {
    world_->removeCollisionObject(c.ownObject_.get());
    c.ownObject_.reset();
    eraseValue(looseColliders_, &c);
    moved_.unfollow(c, c.syncSlot_);
    eraseValue(bodyTriggers_, &c);
    restartIfEmpty();
}

void PhysicsWorld::restartIfEmpty() {
    // Bullet numbers its proxies and orders its pairs by what came and went before, so a
    // level would play differently after another one; an empty world starts afresh.
    if (world_->getNumCollisionObjects() != 0) return;
    broadphase_->resetPool(dispatcher_.get());
    solver_->reset();
}

void PhysicsWorld::rebuildBody(RigidBody& b) {
    b.dirty_ = false;
    bodyListsDirty_ = true;        // it may have become kinematic or dynamic
    moved_.markBody(b.syncSlot_);  // placed anew: a move target goes to Bullet again
    jointsOfBodyChanged(b);
    removeBulletBody(b);
    auto& parts = b.parts_;
    std::sort(parts.begin(), parts.end(),
              [](const Collider* x, const Collider* y) { return x->serial() < y->serial(); });
    const btTransform pose = b.objectWorldTransform();
    const btTransform toBody = pose.inverse();
    for (Collider* c : parts) c->localInBody_ = toBody * c->shapeWorldTransform();
    b.builtScale_ = b.transform().lossyScale();
    retire(std::move(b.compound_));

    btCollisionShape* shape = b.emptyShape_.get();
    btTransform com = btTransform::getIdentity();
    btVector3 unitInertia(0.1f, 0.1f, 0.1f);
    if (parts.size() == 1) {
        // One shape: the body frame sits on it and needs no compound.
        Collider* c = parts.front();
        shape = c->shape_.get();
        com = c->localInBody_;
        c->childIndex_ = -1;
        shape->calculateLocalInertia(1, unitInertia);
    } else if (parts.size() > 1) {
        // Several shapes: weigh them by volume; the body frame is their principal frame.
        b.compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        std::vector<btScalar> masses;
        float total = 0;
        for (Collider* c : parts) total += std::max(c->shapeVolume(), 1e-9f);
        for (size_t i = 0; i < parts.size(); ++i) {
            b.compound_->addChildShape(parts[i]->localInBody_, parts[i]->shape_.get());
            parts[i]->childIndex_ = static_cast<int>(i);
            masses.push_back(std::max(parts[i]->shapeVolume(), 1e-9f) / total);
        }
        b.compound_->calculatePrincipalAxisTransform(masses.data(), com, unitInertia);
        const btTransform toPrincipal = com.inverse();
        for (size_t i = 0; i < parts.size(); ++i) {
            b.compound_->updateChildTransform(static_cast<int>(i),
                                              toPrincipal * parts[i]->localInBody_, false);
        }
        b.compound_->recalculateLocalAabb();
        shape = b.compound_.get();
    }
    if (!b.kinematic_ && !b.warnedConcave_) {
        for (const Collider* c : parts) {
            if (!c->collisionShape()->isConcave()) continue;
            Log::warning("\"" + c->object().name() +
                         "\": a concave mesh collider on a moving body "
                         "only collides with convex shapes; make it convex");
            b.warnedConcave_ = true;
            break;
        }
    }
    b.comFrame_ = com;
    b.unitInertia_ = unitInertia;
    b.syncedLayer_ = b.object().layer();

    btRigidBody& body = *b.body_;
    body.setCollisionShape(shape);
    const btTransform bodyPose = pose * com;
    body.setWorldTransform(bodyPose);
    body.setInterpolationWorldTransform(bodyPose);
    b.moveSynced_ = false;  // placed on its transform, not on a move target
    b.writtenPosition_ = b.transform().position();
    b.writtenRotation_ = b.transform().rotation();
    b.applyMassProperties();
    b.applyMaterial();
    b.applyFactors();
    b.applyDamping(runtime_->time().fixedDeltaTime);
    ContactTracker::markListeners(b);
    addBulletBody(b);
}

void PhysicsWorld::addBulletBody(RigidBody& b) {
    btRigidBody& body = *b.body_;
    if (b.kinematic_ && b.parts_.empty()) {
        // Nothing can touch it or find it, so it needs no box nor broadphase; Bullet still
        // moves it, for the joints that hold on to it.
        bullet_->addDetached(body);
        b.detached_ = true;
    } else {
        const int group =
            b.kinematic_ ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
        world_->addRigidBody(&body, group, btBroadphaseProxy::AllFilter);
    }
    b.applyGravityFlag();
    b.awake_ = true;
}

void PhysicsWorld::removeBulletBody(RigidBody& b) {
    if (b.body_ && b.body_->isInWorld()) world_->removeRigidBody(b.body_.get());
    if (b.detached_) {
        bullet_->removeDetached(*b.body_);
        b.detached_ = false;
    }
    restartIfEmpty();
}

void PhysicsWorld::refilterAll() {
    // Re-adding every object makes Bullet find pairs afresh under the new matrix; the pairs
    // that still touch are found again before the next comparison, so nothing exits falsely.
    refilter_ = false;
    for (Collider* c : colliders_) {
        if (c->ownObject_) markPending(*c);
    }
    for (RigidBody* b : bodies_) markDirty(*b);
}

}  // namespace engine
