#include "engine/physics/physics_world.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/joints/joint.h"
#include "engine/physics/object_kinds.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// Touching materials meet halfway, as level designers expect from the editor's values.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// What the pair rule needs to know about one party.
struct Party {
    int layer;
    bool trigger;
    const RigidBody* body;
};

constexpr float kSleepLinearSpeed = 0.1f;   // m/s
constexpr float kSleepAngularSpeed = 0.1f;  // rad/s

bool isDynamic(const RigidBody* b) { return b && !b->isKinematic(); }

bool nearlyEqual(const Vec3& a, const Vec3& b, float eps) {
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps;
}
bool nearlyEqual(const Quat& a, const Quat& b, float eps) {
    return std::abs(std::abs(glm::dot(a, b)) - 1.0f) <= eps;
}

int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

template <class T>
void eraseValue(std::vector<T*>& v, T* value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

// Bullet asks this before it creates a pair of overlapping objects; ours follow the pair
// rule, objects of other code fall back to Bullet's group and mask test.
struct PhysicsWorld::PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld& w) : world(w) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Party a{}, b{};
        if (!partyOf(static_cast<const btCollisionObject*>(p0->m_clientObject), a) ||
            !partyOf(static_cast<const btCollisionObject*>(p1->m_clientObject), b)) {
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        }
        return allowed(a, b);
    }

    bool partyOf(const btCollisionObject* o, Party& out) const {
        if (o->getUserIndex() == kColliderObjectKind) {
            auto* c = static_cast<const Collider*>(o->getUserPointer());
            out = {c->object().layer(), c->isTrigger(), c->body_};
            return true;
        }
        if (o->getUserIndex() == kBodyObjectKind) {
            auto* b = static_cast<const RigidBody*>(o->getUserPointer());
            out = {b->object().layer(), false, b};
            return true;
        }
        return false;
    }

    bool allowed(const Party& a, const Party& b) const {
        if (a.body && a.body == b.body) return false;
        if (!world.layersCollide(a.layer, b.layer)) return false;
        if (a.trigger || b.trigger) return a.body || b.body;
        return isDynamic(a.body) || isDynamic(b.body);
    }

    const PhysicsWorld& world;
};

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(&runtime) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    world_->setGravity(toBt(gravity_));
    // Static colliders get their boxes updated when they move, not every step.
    world_->setForceUpdateAllAabbs(false);
    pairFilter_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    gCalculateCombinedFrictionCallback = averageFriction;
    gCalculateCombinedRestitutionCallback = averageRestitution;
    contacts_ = std::make_unique<ContactTracker>(*this);
    collisionMask_.fill(kAllLayers);

    runtime.addPhaseHandler(Phase::PhysicsWorld, [this] { step(runtime_->time().fixedDeltaTime); });
    runtime.addPhaseHandler(Phase::PhysicsEvents, [this] { dispatchEvents(); });
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the service goes; take out whatever is left.
    for (Joint* j : std::vector<Joint*>(joints_)) removeJoint(*j);
    for (Collider* c : std::vector<Collider*>(colliders_)) removeCollider(*c);
    for (RigidBody* b : std::vector<RigidBody*>(bodies_)) removeBody(*b);
    retiredShapes_.clear();
}

void PhysicsWorld::setGravity(const Vec3& g) {
    gravity_ = g;
    world_->setGravity(toBt(g));
    for (RigidBody* b : bodies_) b->applyGravityFlag();
}

// ---------------------------------------------------------------- layer matrix

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::error("ignoreLayerCollision: layers " + std::to_string(a) + " and " +
                   std::to_string(b) + " must be within 0..31");
        return;
    }
    if (getIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        collisionMask_[a] &= ~layerBit(b);
        collisionMask_[b] &= ~layerBit(a);
    } else {
        collisionMask_[a] |= layerBit(b);
        collisionMask_[b] |= layerBit(a);
    }
    refilter_ = true;
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const { return !layersCollide(a, b); }

// ---------------------------------------------------------------- mapping Bullet back

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) const {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderObjectKind) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObjectKind) return nullptr;
    auto* b = static_cast<RigidBody*>(o->getUserPointer());
    if (b->parts_.empty()) return nullptr;
    if (b->parts_.size() == 1 || childIndex < 0 || childIndex >= static_cast<int>(b->parts_.size())) {
        return b->parts_.front();
    }
    return b->parts_[static_cast<size_t>(childIndex)];
}

RigidBody* PhysicsWorld::bodyOf(const btCollisionObject* o) const {
    if (!o) return nullptr;
    if (o->getUserIndex() == kBodyObjectKind) return static_cast<RigidBody*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderObjectKind) return static_cast<Collider*>(o->getUserPointer())->body_;
    return nullptr;
}

bool PhysicsWorld::mayTouch(const Collider& a, const Collider& b) const {
    return pairFilter_->allowed({a.object().layer(), a.isTrigger(), a.attachedRigidBody()},
                                {b.object().layer(), b.isTrigger(), b.attachedRigidBody()});
}

bool PhysicsWorld::triggersHit(QueryTriggers t) const {
    return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && queriesHitTriggers_);
}

bool PhysicsWorld::queryAccepts(const Collider& c, LayerMask mask, QueryTriggers triggers) const {
    if (!c.registered_) return false;
    if (!maskHasLayer(mask, c.object().layer())) return false;
    return !c.isTrigger() || triggersHit(triggers);
}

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
    writeOrderDirty_ = true;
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
}

void PhysicsWorld::removeOwnObject(Collider& c) {
    world_->removeCollisionObject(c.ownObject_.get());
    c.ownObject_.reset();
}

void PhysicsWorld::rebuildBody(RigidBody& b) {
    b.dirty_ = false;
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
            b.compound_->updateChildTransform(static_cast<int>(i), toPrincipal * parts[i]->localInBody_,
                                              false);
        }
        b.compound_->recalculateLocalAabb();
        shape = b.compound_.get();
    }
    if (!b.kinematic_ && !b.warnedConcave_) {
        for (const Collider* c : parts) {
            if (!c->collisionShape()->isConcave()) continue;
            Log::warning("\"" + c->object().name() + "\": a concave mesh collider on a moving body "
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
    b.writtenPosition_ = b.transform().position();
    b.writtenRotation_ = b.transform().rotation();
    b.applyMassProperties();
    b.applyMaterial();
    b.applyFactors();
    b.applyDamping(runtime_->time().fixedDeltaTime);
    addBulletBody(b);
}

void PhysicsWorld::addBulletBody(RigidBody& b) {
    btRigidBody& body = *b.body_;
    const int group = b.kinematic_ ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    world_->addRigidBody(&body, group, btBroadphaseProxy::AllFilter);
    b.applyGravityFlag();
}

void PhysicsWorld::removeBulletBody(RigidBody& b) {
    if (b.body_ && b.body_->isInWorld()) world_->removeRigidBody(b.body_.get());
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

// ---------------------------------------------------------------- stepping

void PhysicsWorld::step(float dt) {
    stepping_ = true;
    contacts_->stepStarted();
    noticeSceneChanges(dt);
    flush();
    syncStaticAndKinematic();
    syncDynamicTeleports();
    world_->stepSimulation(dt, 0, dt);
    checkJointBreaks();
    projectJoints();
    writeBackBodies();
    contacts_->collect(*dispatcher_);
    stepping_ = false;
}

void PhysicsWorld::dispatchEvents() {
    dispatchJointBreaks();
    contacts_->dispatch();
}

void PhysicsWorld::syncTransforms() {
    noticeSceneChanges(runtime_->time().fixedDeltaTime);
    flush();
    syncStaticAndKinematic();
    syncDynamicTeleports();
}

void PhysicsWorld::noticeSceneChanges(float dt) {
    // Layer and scale changes need the object rebuilt; the scene has no change flags, so
    // look at each one.
    for (Collider* c : colliders_) {
        if (c->pending_) continue;
        if (c->syncedLayer_ != c->object().layer()) {
            markPending(*c);
        } else if (c->ownObject_ && !nearlyEqual(c->builtScale_, c->transform().lossyScale(), 1e-5f)) {
            markPending(*c);
        }
    }
    for (RigidBody* b : bodies_) {
        if (b->dampingStep_ != dt) b->applyDamping(dt);
        if (b->dirty_) continue;
        if (b->syncedLayer_ != b->object().layer()) {
            markDirty(*b);
        } else if (!nearlyEqual(b->builtScale_, b->transform().lossyScale(), 1e-5f)) {
            for (Collider* c : b->parts_) markPending(*c);
            markDirty(*b);
        }
    }
}

void PhysicsWorld::syncStaticAndKinematic() {
    for (Collider* c : colliders_) {
        btCollisionObject* obj = c->ownObject_.get();
        if (!obj) continue;
        const btTransform pose = c->shapeWorldTransform();
        if (pose == obj->getWorldTransform()) continue;
        obj->setWorldTransform(pose);
        world_->updateSingleAabb(obj);
    }
    for (RigidBody* b : bodies_) {
        if (!b->kinematic_) continue;
        const btTransform pose = b->hasMoveTarget_ ? toBt(b->movePosition_, b->moveRotation_)
                                                   : b->objectWorldTransform();
        // Bullet derives the kinematic velocity from the previous pose to this one.
        b->body_->setWorldTransform(pose * b->comFrame_);
    }
}

void PhysicsWorld::syncDynamicTeleports() {
    for (RigidBody* b : bodies_) {
        if (b->kinematic_) continue;
        b->stepStartVelocity_ = toVec3(b->body_->getLinearVelocity());
        const Transform& t = b->transform();
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        if (nearlyEqual(p, b->writtenPosition_, 1e-5f) && nearlyEqual(q, b->writtenRotation_, 1e-6f)) continue;
        // Game code placed the object: the body goes there, keeping its velocity.
        const btTransform pose = toBt(p, q) * b->comFrame_;
        b->body_->setWorldTransform(pose);
        b->body_->setInterpolationWorldTransform(pose);
        b->body_->activate(true);
        world_->updateSingleAabb(b->body_.get());
        b->writtenPosition_ = p;
        b->writtenRotation_ = q;
    }
}

void PhysicsWorld::writeBackBodies() {
    if (writeOrderDirty_) {
        // Parents first, so a child body's world pose is set after its parent has moved.
        writeOrder_ = bodies_;
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [](RigidBody* x, RigidBody* y) {
            return depthOf(x->transform()) < depthOf(y->transform());
        });
        writeOrderDirty_ = false;
    }
    for (RigidBody* b : writeOrder_) {
        Transform& t = b->transform();
        if (b->kinematic_) {
            if (b->hasMoveTarget_) {
                t.setPositionAndRotation(b->movePosition_, b->moveRotation_);
                b->hasMoveTarget_ = false;
            }
            continue;
        }
        if (!b->body_->isActive()) continue;
        const btTransform pose = b->body_->getWorldTransform() * b->comFrame_.inverse();
        const Vec3 p = positionOf(pose);
        const Quat q = rotationOf(pose);
        t.setPositionAndRotation(p, q);
        b->writtenPosition_ = t.parent() ? t.position() : p;
        b->writtenRotation_ = t.parent() ? t.rotation() : q;
    }
}

void PhysicsWorld::onSceneUnloading(Scene& scene) { contacts_->sceneUnloading(scene); }

}  // namespace engine
