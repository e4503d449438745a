#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/joints/joint.h"
#include "engine/physics/object_kinds.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_helpers.h"

namespace engine {

using physics_detail::depthOf;
using physics_detail::nearlyEqual;

namespace {

// Touching materials meet halfway, as level designers expect from the editor's values.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// What the pair rule needs to know about one party. The layer is read only once the
// party's kind leaves the pair possible: in a crowd most overlapping boxes are kinematic
// limbs of different characters, refused without a look at their objects.
struct Party {
    bool trigger;
    const RigidBody* body;
    const SceneObject* object;
    // A body without a shape of its own (a hand a joint holds on to) touches nothing; paired,
    // a kinematic one would only keep what it overlaps from ever falling asleep.
    bool shapeless = false;
};

bool isDynamic(const RigidBody* b) {
    return b && !b->isKinematic();
}

}  // namespace

// Bullet asks this before it creates a pair of overlapping objects; ours follow the pair
// rule, objects of other code fall back to Bullet's group and mask test.
struct PhysicsWorld::PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld& w) : world(w) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Party a{}, b{};
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!partyOf(o0, a) || !partyOf(o1, b)) {
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        }
        return allowed(a, b) && !world.objectsIgnoreEachOther(o0, o1);
    }

    bool partyOf(const btCollisionObject* o, Party& out) const {
        if (o->getUserIndex() == kColliderObjectKind) {
            auto* c = static_cast<const Collider*>(o->getUserPointer());
            out = {c->isTrigger(), c->body_, &c->object()};
            return true;
        }
        if (o->getUserIndex() == kBodyObjectKind) {
            auto* b = static_cast<const RigidBody*>(o->getUserPointer());
            out = {false, b, &b->object(), b->colliders().empty()};
            return true;
        }
        return false;
    }

    bool allowed(const Party& a, const Party& b) const {
        if (a.body && a.body == b.body) return false;
        if (a.shapeless || b.shapeless) return false;
        const bool possible = (a.trigger || b.trigger) ? (a.body || b.body)
                                                       : (isDynamic(a.body) || isDynamic(b.body));
        return possible && world.layersCollide(a.object->layer(), b.object->layer());
    }

    const PhysicsWorld& world;
};

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(&runtime) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    auto world = std::make_unique<BulletWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                               config_.get());
    bullet_ = world.get();
    world_ = std::move(world);
    world_->setGravity(toBt(gravity_));
    // Static colliders get their boxes updated when they move, not every step.
    world_->setForceUpdateAllAabbs(false);
    pairFilter_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    gCalculateCombinedFrictionCallback = averageFriction;
    gCalculateCombinedRestitutionCallback = averageRestitution;
    contacts_ = std::make_unique<ContactTracker>(*this);
    collisionMask_.fill(kAllLayers);

    runtime.addSlotHandler(Slot::WorldStep, "PhysicsWorld",
                           [this] { step(runtime_->time().fixedDeltaTime); });
    runtime.addSlotHandler(Slot::ContactEvents, "PhysicsWorld", [this] { dispatchEvents(); });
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

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    return !layersCollide(a, b);
}

// ---------------------------------------------------------------- mapping Bullet back

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) const {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderObjectKind)
        return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObjectKind) return nullptr;
    auto* b = static_cast<RigidBody*>(o->getUserPointer());
    if (b->parts_.empty()) return nullptr;
    if (b->parts_.size() == 1 || childIndex < 0 ||
        childIndex >= static_cast<int>(b->parts_.size())) {
        return b->parts_.front();
    }
    return b->parts_[static_cast<size_t>(childIndex)];
}

RigidBody* PhysicsWorld::bodyOf(const btCollisionObject* o) const {
    if (!o) return nullptr;
    if (o->getUserIndex() == kBodyObjectKind) return static_cast<RigidBody*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderObjectKind)
        return static_cast<Collider*>(o->getUserPointer())->body_;
    return nullptr;
}

bool PhysicsWorld::mayTouch(const Collider& a, const Collider& b) const {
    return pairFilter_->allowed({a.isTrigger(), a.attachedRigidBody(), &a.object()},
                                {b.isTrigger(), b.attachedRigidBody(), &b.object()}) &&
           !getIgnoreCollision(a, b);
}

// ---------------------------------------------------------------- ignored pairs

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b || getIgnoreCollision(a, b) == ignore) return;
    if (ignore) {
        a.ignored_.push_back(b.serial());
        b.ignored_.push_back(a.serial());
    } else {
        std::erase(a.ignored_, b.serial());
        std::erase(b.ignored_, a.serial());
    }
    // The Bullet objects as they stand; a collider not yet in Bullet is filtered on arrival.
    auto objectOf = [](const Collider& c) -> btCollisionObject* {
        if (!c.registered_ || c.pending_) return nullptr;
        if (c.ownObject_) return c.ownObject_.get();
        return c.body_ ? c.body_->bulletBody() : nullptr;
    };
    btCollisionObject* oa = objectOf(a);
    btCollisionObject* ob = objectOf(b);
    if (!oa || !ob || !oa->getBroadphaseHandle() || !ob->getBroadphaseHandle()) return;
    if (ignore && objectsIgnoreEachOther(oa, ob)) {
        // Bullet would go on working the pair out every step only for us to drop it.
        world_->getPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(),
                                                      ob->getBroadphaseHandle(), dispatcher_.get());
    } else if (!ignore) {
        // The broadphase only looks for pairs of boxes that come to overlap; these may
        // overlap already.
        btBroadphaseProxy* pa = oa->getBroadphaseHandle();
        btBroadphaseProxy* pb = ob->getBroadphaseHandle();
        btOverlappingPairCache* pairs = world_->getPairCache();
        if (TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax) &&
            !pairs->findPair(pa, pb)) {
            pairs->addOverlappingPair(pa, pb);
        }
    }
}

bool PhysicsWorld::getIgnoreCollision(const Collider& a, const Collider& b) const {
    // Both lists hold the pair; search the shorter.
    const bool fromA = a.ignored_.size() <= b.ignored_.size();
    const std::vector<uint64_t>& list = fromA ? a.ignored_ : b.ignored_;
    const uint64_t other = fromA ? b.serial() : a.serial();
    return std::find(list.begin(), list.end(), other) != list.end();
}

bool PhysicsWorld::objectsIgnoreEachOther(const btCollisionObject* a,
                                          const btCollisionObject* b) const {
    // The colliders behind each object: its own, or every part of a body.
    auto partsOf = [](const btCollisionObject* o, Collider*& own) -> std::span<Collider* const> {
        if (o->getUserIndex() == kColliderObjectKind) {
            own = static_cast<Collider*>(o->getUserPointer());
            return {&own, 1};
        }
        if (o->getUserIndex() == kBodyObjectKind)
            return static_cast<const RigidBody*>(o->getUserPointer())->parts_;
        return {};
    };
    Collider* ownA = nullptr;
    Collider* ownB = nullptr;
    std::span<Collider*const> pa = partsOf(a, ownA), pb = partsOf(b, ownB);
    if (pa.empty() || pb.empty()) return false;
    for (const Collider* x : pa) {
        if (x->ignored_.empty()) return false;
        for (const Collider* y : pb) {
            if (!getIgnoreCollision(*x, *y)) return false;
        }
    }
    return true;
}

bool PhysicsWorld::triggersHit(QueryTriggers t) const {
    return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && queriesHitTriggers_);
}

bool PhysicsWorld::queryAccepts(const Collider& c, LayerMask mask, QueryTriggers triggers) const {
    if (!c.registered_) return false;
    if (!maskHasLayer(mask, c.object().layer())) return false;
    return !c.isTrigger() || triggersHit(triggers);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::step(float dt) {
    stepping_ = true;
    contacts_->stepStarted();
    syncPoses(dt, true);
    flush();
    world_->stepSimulation(dt, 0, dt);
    checkJointBreaks();
    projectJoints();
    const bool awake = writeBackBodies();
    contacts_->collect(*world_->getPairCache(), awake);
    stepping_ = false;
}

void PhysicsWorld::dispatchEvents() {
    dispatchJointBreaks();
    contacts_->dispatch();
}

void PhysicsWorld::syncTransforms() {
    syncPoses(runtime_->time().fixedDeltaTime, false);
    flush();
}

void PhysicsWorld::syncPoses(float dt, bool stepStart) {
    refreshBodyLists();
    if (dt != dampingStep_) {
        // A new step length changes every body's damping.
        for (RigidBody* b : bodies_) {
            if (b->dampingStep_ != dt) b->applyDamping(dt);
        }
        dampingStep_ = dt;
    }
    // Before any teleport below wakes a body: a body asleep since the last step has no
    // velocity.
    if (stepStart) saveStepStartVelocities();
    // What changed, in the order the objects joined the world, so that Bullet is told in the
    // same order whatever order (or thread) the changes came in.
    moved_.take(bodiesToSync_, staticsToSync_);
    syncStatics();
    syncBodies();
    // Marks go only once every object has looked at its own: two colliders, or a body and a
    // trigger riding on it, may share a transform.
    for (Transform* t : synced_) t->markSynced();
    synced_.clear();
    // A pose that could not be brought over yet (a collider waiting for its rebuild) is
    // looked at again next time; its mark is on, so no change would bring it back.
    for (Collider* c : staticsToSync_) {
        if (c->ownObject_ && c->transform().changedSinceSync()) moved_.markCollider(c->syncSlot_);
    }
    for (RigidBody* b : bodiesToSync_) {
        if (b->registered_ && (b->dirty_ || b->transform().changedSinceSync()))
            moved_.markBody(b->syncSlot_);
    }
}

void PhysicsWorld::syncStatics() {
    // Colliders without a body follow their transforms. A layer change needs the Bullet
    // object rebuilt.
    for (Collider* c : staticsToSync_) {
        if (c->pending_) continue;
        if (c->syncedLayer_ != c->object().layer()) {
            markPending(*c);
            continue;
        }
        Transform& t = c->object().transform();
        if (!t.changedSinceSync()) continue;
        synced_.push_back(&t);
        if (!nearlyEqual(c->builtScale_, t.lossyScale(), 1e-5f)) {
            markPending(*c);
            continue;
        }
        btCollisionObject* obj = c->ownObject_.get();
        const btTransform pose = c->shapeWorldTransform();
        if (pose == obj->getWorldTransform()) continue;
        obj->setWorldTransform(pose);
        world_->updateSingleAabb(obj);
    }
}

void PhysicsWorld::saveStepStartVelocities() {
    for (RigidBody* b : dynamicBodies_) {
        if (b->dirty_ || b->syncedLayer_ != b->object().layer()) continue;
        // A body asleep since the last step has no velocity; leave Bullet's memory alone.
        b->stepStartVelocity_ = b->awake_ ? toVec3(b->body_->getLinearVelocity()) : Vec3(0);
    }
}

void PhysicsWorld::syncBodies() {
    for (RigidBody* b : bodiesToSync_) {
        if (b->dirty_) continue;
        if (b->syncedLayer_ != b->object().layer()) {
            markDirty(*b);  // the rebuild places it, too
            continue;
        }
        Transform& t = b->object().transform();
        const bool moved = t.changedSinceSync();
        if (moved) {
            synced_.push_back(&t);
            if (!nearlyEqual(b->builtScale_, t.lossyScale(), 1e-5f)) {
                for (Collider* c : b->parts_) markPending(*c);
                markDirty(*b);
                continue;
            }
        }
        if (b->kinematic_) {
            // Unmoved, it keeps its pose and Bullet gives it no speed; a move target goes to
            // Bullet once.
            if (b->hasMoveTarget_ ? b->moveSynced_ && !b->teleported_ : !moved) continue;
            const btTransform pose = b->hasMoveTarget_ ? toBt(b->movePosition_, b->moveRotation_)
                                                       : b->objectWorldTransform();
            // Bullet derives the kinematic velocity from the previous pose to this one; a
            // teleport leaves no previous pose.
            b->body_->setWorldTransform(pose * b->comFrame_);
            if (b->teleported_ && !b->hasMoveTarget_)
                b->body_->setInterpolationWorldTransform(pose * b->comFrame_);
            b->teleported_ = false;
            b->moveSynced_ = b->hasMoveTarget_;
            continue;
        }
        if (!moved) continue;
        b->teleported_ = false;  // a dynamic body jumps wherever its transform is put
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        if (nearlyEqual(p, b->writtenPosition_, 1e-5f) &&
            nearlyEqual(q, b->writtenRotation_, 1e-6f))
            continue;
        // Game code placed the object: the body goes there, keeping its velocity.
        const btTransform pose = toBt(p, q) * b->comFrame_;
        b->body_->setWorldTransform(pose);
        b->body_->setInterpolationWorldTransform(pose);
        b->body_->activate(true);
        b->awake_ = true;
        world_->updateSingleAabb(b->body_.get());
        b->writtenPosition_ = p;
        b->writtenRotation_ = q;
    }
}

void PhysicsWorld::queueMoveTarget(RigidBody& b) {
    if (!b.registered_) return;
    moved_.markBody(b.syncSlot_);  // a new target goes to Bullet at the next sync
    if (b.moveQueued_) return;
    b.moveQueued_ = true;
    moveTargets_.push_back(&b);
}

void PhysicsWorld::refreshBodyLists() {
    if (!bodyListsDirty_) return;
    // Parents first, so a child body's world pose is set after its parent has moved.
    writeOrder_ = bodies_;
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [](RigidBody* x, RigidBody* y) {
        return depthOf(x->transform()) < depthOf(y->transform());
    });
    dynamicBodies_.clear();
    dynamicMask_.assign((writeOrder_.size() + 63) / 64, 0);
    kinematicCount_ = 0;
    for (size_t i = 0; i < writeOrder_.size(); ++i) {
        RigidBody* b = writeOrder_[i];
        b->writeIndex_ = i;
        if (b->kinematic_) {
            ++kinematicCount_;
        } else {
            dynamicBodies_.push_back(b);
            dynamicMask_[i / 64] |= uint64_t(1) << (i % 64);
        }
    }
    bodyListsDirty_ = false;
}

bool PhysicsWorld::writeBackBodies() {
    refreshBodyLists();
    // Anything awake can change contacts: kinematic bodies, triggers riding on bodies, and
    // dynamic bodies that are not asleep.
    bool awake = !bodyTriggers_.empty() || kinematicCount_ > 0;
    // Kinematic bodies reach their move targets and dynamic bodies take Bullet's poses, all
    // in write order.
    writeMarks_ = dynamicMask_;
    for (RigidBody* b : moveTargets_) {
        b->moveQueued_ = false;
        writeMarks_[b->writeIndex_ / 64] |= uint64_t(1) << (b->writeIndex_ % 64);
    }
    moveTargets_.clear();
    for (size_t w = 0; w < writeMarks_.size(); ++w) {
        for (uint64_t bits = writeMarks_[w]; bits; bits &= bits - 1) {
            RigidBody* b = writeOrder_[w * 64 + static_cast<size_t>(std::countr_zero(bits))];
            Transform& t = b->object().transform();
            if (b->kinematic_) {
                if (b->hasMoveTarget_) {
                    t.setPositionAndRotation(b->movePosition_, b->moveRotation_);
                    b->hasMoveTarget_ = false;
                }
                continue;
            }
            b->awake_ = b->body_->isActive();
            if (!b->awake_) continue;
            awake = true;
            const btTransform pose = b->body_->getWorldTransform() * b->comFrame_.inverse();
            const Vec3 p = positionOf(pose);
            const Quat q = rotationOf(pose);
            t.setPositionAndRotation(p, q);
            b->writtenPosition_ = t.parent() ? t.position() : p;
            b->writtenRotation_ = t.parent() ? t.rotation() : q;
            // Bullet holds this pose already, so the next sync can pass the body by, unless
            // something else follows the same transform (a trigger riding on it) or a moved
            // ancestor keeps the mark set below it.
            if (b->triggers_.empty() && (!t.parent() || !t.parent()->changedSinceSync()))
                t.markSynced();
        }
    }
    return awake;
}

void PhysicsWorld::onSceneUnloading(Scene& scene) {
    contacts_->sceneUnloading(scene);
}

namespace {
// The engine's own physics components never listen; any other component may.
bool mayListen(Component& c) {
    return !dynamic_cast<Collider*>(&c) && !dynamic_cast<RigidBody*>(&c) &&
           !dynamic_cast<Joint*>(&c);
}
}  // namespace

void PhysicsWorld::onComponentAttached(Component& c) {
    if (mayListen(c)) contacts_->listenersChanged(c.object(), true);
}

void PhysicsWorld::onComponentDestroyed(Component& c) {
    if (mayListen(c)) contacts_->listenersChanged(c.object(), false);
}

}  // namespace engine
