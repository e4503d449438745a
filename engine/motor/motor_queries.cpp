/*
 * Answers sweeps, contact queries and raycasts for a character's capsule against a Bullet world.
 * begin() must run first, as it sets the world and empties the target list. Each query computes
 * its box and passes it to reach(), which has gather() fetch broadphase candidates and then judges
 * those the box meets. The query walks the same list, skips invalid targets and runs Bullet's
 * narrow phase on the rest. Targets and verdicts last until the next begin(), while transforms are
 * read anew for each test.
 */
#include "engine/motor/motor_queries.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/motor/character_controller.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Candidates are gathered with room to spare so the next queries of the step reuse them...
constexpr float kGatherPadding = 0.25f;
// ...but only what a query's own region reaches (plus a contact skin) counts as met and is
// offered to the controller's filter: its touch reports must not fire a quarter metre away.
constexpr float kReachSkin = 0.02f;

// Broadphase leaves carry their proxy; the proxy carries the collision object.
struct LeafCollector : btDbvt::ICollide {
    std::vector<const btCollisionObject*>* out = nullptr;
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

// Collects every object whose broadphase box meets a region, for broadphases that are not
// Bullet's dynamic tree.
struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Closest sweep hit over several targets; the target in hand says how to read the normal.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    btTransform targetWorld;
    // Both pointers refer to elements of targets_, so the list must not grow between the sweep and
    // the reading of best.
    const void* current = nullptr;
    const void* best = nullptr;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // Lowering the fraction makes Bullet drop later hits that are farther away, so one
        // callback carried over all targets ends with the nearest.
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorld ? r.m_hitNormalLocal : targetWorld.getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        best = current;
        return r.m_hitFraction;
    }
};

// Works as SweepCallback does, but stores no point, because raycast() computes it from the
// fraction.
struct RayCallback : btCollisionWorld::RayResultCallback {
    btTransform targetWorld;
    const void* current = nullptr;
    const void* best = nullptr;
    btVector3 normal{0, 1, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorld ? r.m_hitNormalLocal : targetWorld.getBasis() * r.m_hitNormalLocal;
        best = current;
        return r.m_hitFraction;
    }
};

// Keeps the deepest point of one pair instead of filling a manifold.
struct DeepestPoint : btManifoldResult {
    DeepestPoint(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {}
    bool found = false;
    btScalar depth = 0;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB,
                         btScalar d) override {
        // d is negative when the shapes overlap and positive across a gap. Of 0.01, -0.03 and
        // -0.02 in turn, the -0.03 point is kept.
        if (d > m_closestPointDistanceThreshold) return;
        if (found && d >= depth) return;
        found = true;
        depth = d;
        normal = normalOnB;
        point = pointOnB;
    }
};

bool isDynamic(const btCollisionObject* o) {
    // upcast gives null for an object that is not a rigid body, which therefore counts as not
    // dynamic.
    const btRigidBody* body = btRigidBody::upcast(o);
    return body && !body->isStaticOrKinematicObject();
}

}  // namespace

// Scratch space for gather(), kept between calls so that the tree walk can reuse its stack.
struct MotorQueries::Candidates {
    btAlignedObjectArray<const btDbvtNode*> stack;
    LeafCollector leaves;
    AabbCollector boxes;
};

MotorQueries::MotorQueries()
    : queryObject_(std::make_unique<btCollisionObject>()),
      candidates_(std::make_unique<Candidates>()) {
    // The query object has to exist by now, since setCapsule() hands it the new shape.
    setCapsule(radius_, height_);
    targets_.reserve(64);
    found_.reserve(64);
    candidates_->stack.reserve(128);
}

MotorQueries::~MotorQueries() = default;

void MotorQueries::setCapsule(float radius, float height) {
    radius_ = std::max(radius, 0.001f);
    // A capsule cannot be shorter than its two caps: radius 0.5 with height 0.6 becomes height
    // 1.0. Bullet's capsule takes the length of the middle part only, so radius 0.5 and height 2.0
    // give 1.0, and the raised case gives 0, a sphere.
    height_ = std::max(height, radius_ * 2);
    capsule_ = std::make_unique<btCapsuleShape>(radius_, height_ - 2 * radius_);
    // Replacing capsule_ has freed the old shape, so the query object must be pointed at the new
    // one before it is used again.
    queryObject_->setCollisionShape(capsule_.get());
}

// Starts a new round of queries. Clearing the list drops the verdicts of the last round, so the
// mask and the filter are applied afresh. The controller may be null, in which case the mask check
// decides for colliders. The world and self are held by pointer and must stay alive while queries
// run.
void MotorQueries::begin(PhysicsWorld& world, const btCollisionObject* self, LayerMask mask,
                         CharacterController* controller) {
    world_ = &world;
    self_ = self;
    mask_ = mask;
    controller_ = controller;
    targets_.clear();
    gathered_ = false;
}

btTransform MotorQueries::capsuleTransform(const Vec3& position, const Quat& rotation) const {
    // Bullet centres a capsule on its origin, while position is the bottom, so a height of 2 m
    // shifts it 1 m along the rotated up axis.
    Vec3 centre = position + rotation * Vec3(0, height_ * 0.5f, 0);
    return toBt(centre, rotation);
}

btTransform MotorQueries::partTransform(const btCollisionObject& object, int child) {
    const btCollisionShape* shape = object.getCollisionShape();
    // A child of -1 marks an object with a single shape. That, or an index past the last child,
    // falls back to the object's own transform.
    if (child >= 0 && shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (child < compound->getNumChildShapes()) {
            return object.getWorldTransform() * compound->getChildTransform(child);
        }
    }
    return object.getWorldTransform();
}

btTransform MotorQueries::worldOf(const Target& t) const {
    return partTransform(*t.object, t.child);
}

bool MotorQueries::overlaps(const Target& t, const btTransform& world, const btVector3& aabbMin,
                            const btVector3& aabbMax) const {
    btVector3 tMin, tMax;
    t.shape->getAabb(world, tMin, tMax);
    return TestAabbAgainstAabb2(tMin, tMax, aabbMin, aabbMax);
}

void MotorQueries::gather(const btVector3& aabbMin, const btVector3& aabbMax) {
    // A box inside the region already covered needs no broadphase walk. After a query for 0 to 1
    // on an axis the region is -0.25 to 1.25, so 0.2 to 1.2 is served from the list, while 0.2 to
    // 1.3 triggers a new walk.
    if (gathered_ && aabbMin.x() >= gatheredMin_.x() && aabbMin.y() >= gatheredMin_.y() &&
        aabbMin.z() >= gatheredMin_.z() && aabbMax.x() <= gatheredMax_.x() &&
        aabbMax.y() <= gatheredMax_.y() && aabbMax.z() <= gatheredMax_.z()) {
        return;
    }
    btVector3 pad(kGatherPadding, kGatherPadding, kGatherPadding);
    btVector3 lo = aabbMin - pad, hi = aabbMax + pad;
    if (gathered_) {
        // Growing the region instead of replacing it lets a later query return to the earlier
        // place without another walk. It stays a single box, and the walk covers all of it.
        lo.setMin(gatheredMin_);
        hi.setMax(gatheredMax_);
    }
    gathered_ = true;
    gatheredMin_ = lo;
    gatheredMax_ = hi;

    // Collect first, judge after: the controller's filter is game code and must not run
    // while a Bullet tree is being walked.
    found_.clear();
    btBroadphaseInterface* broadphase = world_->dynamicsWorld().getBroadphase();
    if (auto* dbvt = dynamic_cast<btDbvtBroadphase*>(broadphase)) {
        btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
        candidates_->leaves.out = &found_;
        // Bullet's dynamic tree broadphase splits its proxies over two trees, so both have to be
        // walked.
        for (btDbvt& set : dbvt->m_sets) {
            set.collideTVNoStackAlloc(set.m_root, volume, candidates_->stack, candidates_->leaves);
        }
    } else {
        candidates_->boxes.out = &found_;
        broadphase->aabbTest(lo, hi, candidates_->boxes);
    }

    size_t firstNew = targets_.size();
    for (const btCollisionObject* o : found_) {
        // Without this the capsule would hit the character's own body.
        if (o == self_) continue;
        bool known = false;
        // The enlarged region returns earlier objects again. Adding one twice would repeat its
        // tests and contacts and have its parts judged again, so the old entries and those added
        // in this pass are both searched.
        for (size_t i = 0; i < firstNew && !known; ++i) known = targets_[i].object == o;
        for (size_t i = firstNew; i < targets_.size() && !known; ++i)
            known = targets_[i].object == o;
        if (!known) addObject(o);
    }
}

// Readies the list for a query over this box. Each target is judged once per round, the first time
// a box plus skin meets it, so the controller is not asked again by later queries. The queries
// test overlap with the box without the skin, which lies inside this one, so what they meet has
// been judged here.
void MotorQueries::reach(const btVector3& aabbMin, const btVector3& aabbMax) {
    gather(aabbMin, aabbMax);
    btVector3 skin(kReachSkin, kReachSkin, kReachSkin);
    btVector3 lo = aabbMin - skin, hi = aabbMax + skin;
    bool judgedAny = false;
    // By index: the filter is game code and must not see a target list that moves under it.
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        if (t.judged || !overlaps(t, worldOf(t), lo, hi)) continue;
        t.judged = true;
        judge(t);
        judgedAny = true;
    }
    // The filter may have switched colliders off; what left the world is no longer met.
    if (judgedAny) {
        // All targets are checked again, not just the new ones, because the filter may have
        // disabled a collider accepted earlier. A verdict only ever goes from valid to invalid
        // here.
        for (Target& t : targets_) {
            if (t.valid) t.valid = refresh(t);
        }
    }
}

// Adds one target per direct child of a compound, so each part can have its own collider and its
// own verdict.
void MotorQueries::addObject(const btCollisionObject* object) {
    const btCollisionShape* shape = object->getCollisionShape();
    auto add = [&](int child, const btCollisionShape* part) {
        Target t;
        t.object = object;
        t.child = child;
        t.shape = part;
        t.dynamic = isDynamic(object);
        targets_.push_back(t);
    };
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) add(i, compound->getChildShape(i));
    } else {
        add(-1, shape);
    }
}

void MotorQueries::judge(Target& t) {
    Collider* c = world_->colliderOf(t.object, t.child);
    if (!c) {
        // With no engine collider behind the object there is nothing to filter by, so it blocks
        // unless Bullet is told that it gives no contact response.
        t.valid = (t.object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
        return;
    }
    t.hasCollider = true;
    t.colliderHandle = c;
    t.collider = c;
    // The mask and trigger check comes first, so the controller is not asked about colliders the
    // query would refuse anyway.
    if (!world_->queryAccepts(*c, mask_, QueryTriggers::Ignore)) {
        t.valid = false;
        return;
    }
    t.valid = controller_ ? controller_->isColliderValidForCollisions(*c) : true;
}

// Looks the collider up again through its handle and updates the raw pointer that queries copy
// into their results. It must still belong to the same collision object, because the target's
// shape and transform come from that object.
bool MotorQueries::refresh(Target& t) {
    if (!t.hasCollider) return true;
    Collider* c = t.colliderHandle.get();
    t.collider = c;
    return c && c->isActiveAndEnabled() && c->collisionObject() == t.object;
}

// Finds the nearest obstacle along delta. On false, hit is left untouched. Dynamic bodies are
// still judged in reach() when includeDynamic is false; they are only skipped in the tests.
bool MotorQueries::sweep(const Vec3& position, const Quat& rotation, const Vec3& delta,
                         MotorHit& hit, bool includeDynamic) {
    float length = glm::length(delta);
    // Also guards the division by length further down.
    if (length < 1e-7f) return false;
    btTransform from = capsuleTransform(position, rotation);
    btTransform to = from;
    to.setOrigin(from.getOrigin() + toBt(delta));

    btVector3 aMin, aMax, bMin, bMax;
    capsule_->getAabb(from, aMin, aMax);
    capsule_->getAabb(to, bMin, bMax);
    // The capsule does not turn during the sweep, so the union of its start and end boxes covers
    // the whole path.
    aMin.setMin(bMin);
    aMax.setMax(bMax);
    reach(aMin, aMax);

    SweepCallback cb;
    for (const Target& t : targets_) {
        if (!t.valid || (t.dynamic && !includeDynamic)) continue;
        btTransform world = worldOf(t);
        if (!overlaps(t, world, aMin, aMax)) continue;
        cb.current = &t;
        cb.targetWorld = world;
        btCollisionWorld::objectQuerySingle(capsule_.get(), from, to,
                                            const_cast<btCollisionObject*>(t.object), t.shape,
                                            world, cb, 0);
    }
    if (!cb.best) return false;

    const Target& t = *static_cast<const Target*>(cb.best);
    Vec3 dir = delta / length;
    Vec3 n = toVec3(cb.normal);
    float nl = glm::length(n);
    n = nl > 1e-6f ? n / nl : -dir;
    // Bullet's sign depends on the shape pair; the obstacle always faces the mover.
    if (glm::dot(n, dir) > 0) n = -n;
    hit.collider = t.collider;
    hit.object = t.object;
    hit.child = t.child;
    hit.point = toVec3(cb.point);
    hit.normal = n;
    // The fraction is a share of the whole move: 0.25 of a 2 m delta is 0.5 m.
    hit.distance = cb.m_closestHitFraction * length;
    hit.dynamic = t.dynamic;
    return true;
}

// Writes at most one contact per target, its deepest, and returns how many were written. When out
// is full the remaining targets are left out in list order, not by depth, so the span should have
// room for as many as matter.
int MotorQueries::contacts(const Vec3& position, const Quat& rotation, float margin,
                           std::span<MotorContact> out) {
    btTransform pose = capsuleTransform(position, rotation);
    btVector3 aMin, aMax;
    capsule_->getAabb(pose, aMin, aMax);
    btVector3 m(margin, margin, margin);
    aMin -= m;
    aMax += m;
    reach(aMin, aMax);

    queryObject_->setWorldTransform(pose);
    btCollisionDispatcher* dispatcher =
        static_cast<btCollisionDispatcher*>(world_->dynamicsWorld().getDispatcher());
    btCollisionObjectWrapper self(nullptr, capsule_.get(), queryObject_.get(), pose, -1, -1);
    int count = 0;
    for (const Target& t : targets_) {
        if (count >= static_cast<int>(out.size())) break;
        if (!t.valid) continue;
        btTransform world = worldOf(t);
        if (!overlaps(t, world, aMin, aMax)) continue;
        // The wrapper refers to the transform it is given instead of copying it, so world must
        // live until the algorithm has run.
        btCollisionObjectWrapper other(nullptr, t.shape, t.object, world, -1, t.child);
        // Closest-point algorithms also report shapes that do not touch yet, which is what lets a
        // gap of up to margin count as a contact.
        btCollisionAlgorithm* algorithm =
            dispatcher->findAlgorithm(&self, &other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algorithm) continue;
        DeepestPoint result(&self, &other);
        result.m_closestPointDistanceThreshold = margin;
        algorithm->processCollision(&self, &other, world_->dynamicsWorld().getDispatchInfo(),
                                    &result);
        // The dispatcher supplies the memory, so the object is destroyed by hand and the memory
        // handed back. Leaving the loop body before these two lines would leak it.
        algorithm->~btCollisionAlgorithm();
        dispatcher->freeCollisionAlgorithm(algorithm);
        if (!result.found) continue;

        MotorContact& c = out[static_cast<size_t>(count++)];
        c.collider = t.collider;
        c.object = t.object;
        c.child = t.child;
        c.point = toVec3(result.point);
        Vec3 n = toVec3(result.normal);
        float nl = glm::length(n);
        c.normal = nl > 1e-6f ? n / nl : Vec3(0, 1, 0);
        // Negative while the capsule overlaps the target, otherwise the gap, at most margin.
        c.separation = result.depth;
        c.dynamic = t.dynamic;
    }
    return count;
}

bool MotorQueries::raycast(const Vec3& from, const Vec3& to, MotorHit& hit) {
    btVector3 a = toBt(from), b = toBt(to);
    btVector3 lo = a, hi = a;
    lo.setMin(b);
    hi.setMax(b);
    // A ray along an axis has a box with no thickness, which still works because the overlap test
    // counts touching boxes as meeting.
    reach(lo, hi);

    RayCallback cb;
    btTransform rayFrom(btQuaternion::getIdentity(), a), rayTo(btQuaternion::getIdentity(), b);
    for (const Target& t : targets_) {
        if (!t.valid) continue;
        btTransform world = worldOf(t);
        if (!overlaps(t, world, lo, hi)) continue;
        cb.current = &t;
        cb.targetWorld = world;
        btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(t.object),
                                        t.shape, world, cb);
    }
    if (!cb.best) return false;
    const Target& t = *static_cast<const Target*>(cb.best);
    Vec3 n = toVec3(cb.normal);
    float nl = glm::length(n);
    hit.collider = t.collider;
    hit.object = t.object;
    hit.child = t.child;
    hit.normal = nl > 1e-6f ? n / nl : Vec3(0, 1, 0);
    // For a ray from y = 2 down to y = 0, a fraction of 0.25 gives distance 0.5 and a point at y =
    // 1.5.
    hit.distance = cb.m_closestHitFraction * glm::length(to - from);
    hit.point = from + (to - from) * cb.m_closestHitFraction;
    hit.dynamic = t.dynamic;
    return true;
}

}  // namespace engine
