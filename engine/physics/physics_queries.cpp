// The world's ray, sweep and overlap queries, over Bullet's query functions with our layer
// masks and trigger policy.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/object_kinds.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// Far enough for any level, near enough for single-precision ray maths.
constexpr float kLongestQuery = 1e5f;

// Queries with a NaN or infinite position, size or direction find nothing (Bullet's trees
// would be walked with garbage otherwise).
bool finite(float v) {
    return std::isfinite(v);
}
bool finite(const Vec3& v) {
    return finite(v.x) && finite(v.y) && finite(v.z);
}
bool finite(const Quat& q) {
    return finite(q.w) && finite(q.x) && finite(q.y) && finite(q.z);
}
// True when every argument passes its own finite() overload; scalars, vectors and quaternions can
// be mixed. A float has no namespace for argument-dependent lookup, so its overload has to stay
// declared above this template to be found.
template <class... T>
bool allFinite(const T&... v) {
    return (finite(v) && ...);
}

// Gives the part index within a body's compound shape, or -1 when there is none to tell. For a
// compound, Bullet hands the child index over in m_triangleIndex; for a single mesh the same field
// holds a triangle, so the shape type decides how to read it. colliderOf() turns -1 into the
// body's first part.
int childIndexOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    if (!info || o->getUserIndex() != kBodyObjectKind) return -1;
    return o->getCollisionShape()->isCompound() ? info->m_triangleIndex : -1;
}

// The counterpart of childIndexOf(): only a concave shape has triangles to report, and under a
// compound m_triangleIndex is already taken as the child index, so the triangle is given as -1
// there.
int triangleOf(const Collider& c, const btCollisionObject* o,
               const btCollisionWorld::LocalShapeInfo* info) {
    if (!info || !c.collisionShape() || !c.collisionShape()->isConcave()) return -1;
    return o->getCollisionShape()->isCompound() ? -1 : info->m_triangleIndex;
}

// Object-level test before Bullet looks at the shapes: our own objects only, with masks and
// the trigger policy; body parts are checked one by one when hit.
bool prefilter(const PhysicsWorld& w, const btBroadphaseProxy* proxy, LayerMask mask,
               QueryTriggers triggers) {
    // A body object passes on its kind alone, because its parts may differ in layer and trigger
    // setting. The callbacks therefore have to call queryAccepts() again on the collider they
    // resolve.
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kColliderObjectKind) {
        return w.queryAccepts(*static_cast<const Collider*>(o->getUserPointer()), mask, triggers);
    }
    return o->getUserIndex() == kBodyObjectKind;
}

// Expects point and normal in world space and distance in world units, so callers convert Bullet's
// hit fraction first. The rigidbody comes from the collider, so it is the attached body even when
// the hit object is the collider's own.
RaycastHit makeHit(Collider& c, const btVector3& point, const btVector3& normal, float distance,
                   int triangle) {
    RaycastHit h;
    h.point = toVec3(point);
    h.normal = glm::normalize(toVec3(normal));
    h.distance = distance;
    h.collider = &c;
    h.rigidbody = c.attachedRigidBody();
    h.triangleIndex = triangle;
    return h;
}

// Keeps the nearest hits in a caller's buffer, nearest first.
struct HitList {
    // Borrowed from the caller; its size is the capacity. The first count entries are sorted by
    // distance at all times, which farthest() and add() both rely on.
    std::span<RaycastHit> out;
    int count = 0;

    float farthest() const {
        return count ? out[static_cast<size_t>(count - 1)].distance : kLongestQuery;
    }
    bool full() const { return static_cast<size_t>(count) == out.size(); }
    // Insertion sort that drops the farthest entry when full. With room for three and distances 2,
    // 5, 9, adding 4 starts at the last slot, overwrites 9 with 5, then puts 4 in the middle: 2,
    // 4, 5. Adding 9 or more to the full list changes nothing, so on a tie the earlier hit stays.
    void add(const RaycastHit& h) {
        if (out.empty() || (full() && h.distance >= farthest())) return;
        int i = full() ? count - 1 : count++;
        while (i > 0 && out[static_cast<size_t>(i - 1)].distance > h.distance) {
            out[static_cast<size_t>(i)] = out[static_cast<size_t>(i - 1)];
            --i;
        }
        out[static_cast<size_t>(i)] = h;
    }
};

// Serves both ray queries. With all null it narrows the search to the nearest hit, kept in best;
// with a list it leaves the search at full length and lets the list do the sorting. Length must be
// the distance between from and to, since it turns fractions into distances.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsWorld& w, LayerMask mask, QueryTriggers triggers, float length,
                const btVector3& from, const btVector3& to, HitList* all)
        : world(w), mask(mask), triggers(triggers), length(length), from(from), to(to), all(all) {
        // Mesh colliders are hit from their front side only.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return prefilter(world, proxy, mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        Collider* c = world.colliderOf(o, childIndexOf(o, r.m_localShapeInfo));
        // Returning the unchanged fraction rejects this hit without shortening the ray, so a
        // collider behind a filtered one is still found.
        if (!c || !world.queryAccepts(*c, mask, triggers)) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction runs from 0 at from to 1 at to: on a ray of length 10, a fraction of 0.25
        // gives a distance of 2.5.
        const RaycastHit h =
            makeHit(*c, from.lerp(to, r.m_hitFraction), normal, r.m_hitFraction * length,
                    triangleOf(*c, o, r.m_localShapeInfo));
        m_collisionObject = o;
        if (all) {
            all->add(h);
            return m_closestHitFraction;  // keep looking
        }
        // Shortening the ray to this hit makes Bullet pass over anything farther, so the last hit
        // stored in best is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        best = h;
        return r.m_hitFraction;
    }

    const PhysicsWorld& world;
    LayerMask mask;
    QueryTriggers triggers;
    float length;
    btVector3 from, to;
    HitList* all;
    RaycastHit best;
};

// Keeps only the nearest touch of a moving convex shape, narrowing the search with each accepted
// hit as the single-hit ray does. The distance in best is how far the shape travelled before
// touching, not how far the contact point lies from its start.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const PhysicsWorld& w, LayerMask mask, QueryTriggers triggers, float length)
        : world(w), mask(mask), triggers(triggers), length(length) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return prefilter(world, proxy, mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        // A shape overlapping at the start has no first touch to report.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        const btCollisionObject* o = r.m_hitCollisionObject;
        Collider* c = world.colliderOf(o, childIndexOf(o, r.m_localShapeInfo));
        if (!c || !world.queryAccepts(*c, mask, triggers)) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        best = makeHit(*c, r.m_hitPointLocal, normal, r.m_hitFraction * length,
                       triangleOf(*c, o, r.m_localShapeInfo));
        return r.m_hitFraction;
    }

    const PhysicsWorld& world;
    LayerMask mask;
    QueryTriggers triggers;
    float length;
    RaycastHit best;
};

// Gathers distinct colliders touching the probe, in the order Bullet reports them. Once the buffer
// is full, needsCollision() refuses all further objects, so a small buffer also shortens the
// query.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsWorld& w, const btCollisionObject& probe, LayerMask mask,
                    QueryTriggers triggers, std::span<Collider*> out)
        : world(w), probe(probe), mask(mask), triggers(triggers), out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return count < out.size() && prefilter(world, proxy, mask, triggers);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // The probe may come as either side of the contact, so the other object and its part index
        // have to be picked from the same side.
        const bool otherIs1 = w0->getCollisionObject() == &probe;
        const btCollisionObject* o = otherIs1 ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = otherIs1 ? index1 : index0;
        const bool compound =
            o->getUserIndex() == kBodyObjectKind && o->getCollisionShape()->isCompound();
        Collider* c = world.colliderOf(o, compound ? index : -1);
        // The capacity is checked here as well, because one object accepted by needsCollision()
        // can report several contacts and fill the buffer midway.
        if (!c || count >= out.size() || !world.queryAccepts(*c, mask, triggers)) return 0;
        // One collider can yield several contact points; it is listed once.
        for (size_t i = 0; i < count; ++i) {
            if (out[i] == c) return 0;
        }
        out[count++] = c;
        return 0;
    }

    const PhysicsWorld& world;
    const btCollisionObject& probe;
    LayerMask mask;
    QueryTriggers triggers;
    std::span<Collider*> out;
    size_t count = 0;
};

// A box shape with a margin that suits its size (Bullet keeps it inside the extents).
void fitMargin(btBoxShape& box, const Vec3& halfExtents) {
    // The margin is a fifth of the smallest half extent, capped at 0.04: a half extent of 0.1
    // gives 0.02, while 0.5 would give 0.1 and is cut to 0.04.
    const float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    box.setMargin(std::min(0.04f, std::max(smallest, 1e-4f) * 0.2f));
}

// A capsule between two sphere centres: Bullet's capsules run along their local y.
btTransform capsulePose(const Vec3& p1, const Vec3& p2) {
    // The pose sits midway between the points and turns the up axis onto the line joining them.
    // For (0,0,0) and (2,0,0) the centre is (1,0,0) and local y points along x. Points that
    // coincide have no direction, so they get no rotation instead of a division by zero.
    const Vec3 axis = p2 - p1;
    const float len = glm::length(axis);
    const Quat q = len > 1e-6f ? glm::rotation(kUp, axis / len) : identityQuat();
    return toBt((p1 + p2) * 0.5f, q);
}

}  // namespace

// Negative distances become 0, which the queries treat as no hit, and infinity becomes the longest
// query. NaN passes through std::clamp unchanged, so callers must test for it themselves.
float PhysicsWorld::queryDistance(float maxDistance) const {
    return std::clamp(maxDistance, 0.0f, kLongestQuery);
}

// ---------------------------------------------------------------- rays

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask, QueryTriggers triggers) {
    if (!allFinite(origin, direction) || std::isnan(maxDistance)) return false;
    const float len = glm::length(direction);
    const float dist = queryDistance(maxDistance);
    if (len < 1e-9f || dist <= 0) return false;
    // Runs once the arguments are accepted and before Bullet is asked, the same place step() gives
    // it ahead of the simulation.
    flush();
    // The direction need not be a unit vector: (0,0,2) with a distance of 10 ends 10 units along
    // z, not 20.
    const btVector3 from = toBt(origin), to = toBt(origin + direction / len * dist);
    RayCallback cb(*this, mask, triggers, dist, from, to, nullptr);
    world_->rayTest(from, to, cb);
    // The collider in best is set only by an accepted hit, so null means a miss, and the caller's
    // hit is then left untouched.
    if (!cb.best.collider) return false;
    hit = cb.best;
    return true;
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           LayerMask mask, QueryTriggers triggers) {
    RaycastHit ignored;
    return raycast(origin, direction, ignored, maxDistance, mask, triggers);
}

// Returns how many entries were written, nearest first. A return equal to the buffer size may mean
// that farther hits were dropped.
int PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction,
                             std::span<RaycastHit> results, float maxDistance, LayerMask mask,
                             QueryTriggers triggers) {
    if (!allFinite(origin, direction) || std::isnan(maxDistance)) return 0;
    const float len = glm::length(direction);
    const float dist = queryDistance(maxDistance);
    if (len < 1e-9f || dist <= 0 || results.empty()) return 0;
    flush();
    const btVector3 from = toBt(origin), to = toBt(origin + direction / len * dist);
    HitList list{results};
    RayCallback cb(*this, mask, triggers, dist, from, to, &list);
    world_->rayTest(from, to, cb);
    return list.count;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
    // A result that exactly fills the buffer can't be told from a cut-off one, so the query is
    // repeated from scratch with 64, 256, 1024 and so on until a slot stays free.
    std::vector<RaycastHit> hits(64);
    for (;;) {
        const int n = raycastAll(origin, direction, hits, maxDistance, mask, triggers);
        if (static_cast<size_t>(n) < hits.size()) {
            hits.resize(static_cast<size_t>(n));
            return hits;
        }
        hits.resize(hits.size() * 4);  // full: there may be more
    }
}

// ---------------------------------------------------------------- sweeps

namespace {

// Shared end of the three casts. The caller has already checked the start pose and flushed;
// direction and distance are checked here, including a NaN that queryDistance() let through.
bool sweep(PhysicsWorld& w, btDiscreteDynamicsWorld& bw, const btConvexShape& shape,
           const btTransform& start, const Vec3& direction, float dist, RaycastHit& hit,
           LayerMask mask, QueryTriggers triggers) {
    if (!finite(direction) || std::isnan(dist)) return false;
    const float len = glm::length(direction);
    if (len < 1e-9f || dist <= 0) return false;
    // Copying the start keeps its rotation, so the shape slides without turning.
    btTransform end = start;
    end.setOrigin(start.getOrigin() + toBt(direction / len * dist));
    SweepCallback cb(w, mask, triggers, dist);
    bw.convexSweepTest(&shape, start, end, cb);
    if (!cb.best.collider) return false;
    hit = cb.best;
    return true;
}

}  // namespace

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              RaycastHit& hit, float maxDistance, LayerMask mask,
                              QueryTriggers triggers) {
    if (!allFinite(origin, radius)) return false;
    flush();
    // Zero and negative radii become a tiny sphere, so the cast acts almost like a ray.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return sweep(*this, *world_, sphere, toBt(origin, identityQuat()), direction,
                 queryDistance(maxDistance), hit, mask, triggers);
}

bool PhysicsWorld::capsuleCast(const Vec3& point1, const Vec3& point2, float radius,
                               const Vec3& direction, RaycastHit& hit, float maxDistance,
                               LayerMask mask, QueryTriggers triggers) {
    if (!allFinite(point1, point2, radius)) return false;
    flush();
    // Bullet's capsule height is the distance between the sphere centres, without the caps, so the
    // length between the points goes in as it is.
    btCapsuleShape capsule(std::max(radius, 1e-4f), glm::length(point2 - point1));
    return sweep(*this, *world_, capsule, capsulePose(point1, point2), direction,
                 queryDistance(maxDistance), hit, mask, triggers);
}

bool PhysicsWorld::boxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                           RaycastHit& hit, const Quat& orientation, float maxDistance,
                           LayerMask mask, QueryTriggers triggers) {
    if (!allFinite(center, halfExtents, orientation)) return false;
    flush();
    // The sign of an extent is ignored and flat sides get a little thickness: (-1, 0, 2) becomes
    // (1, 0.0001, 2).
    const Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    btBoxShape box(toBt(half));
    fitMargin(box, half);
    return sweep(*this, *world_, box, toBt(center, orientation), direction,
                 queryDistance(maxDistance), hit, mask, triggers);
}

// ---------------------------------------------------------------- overlaps

namespace {

// Shared end of the overlap queries. Shape and probe live only for this call, and the probe is
// never added to the world, so nothing is left to take out afterwards.
int overlap(PhysicsWorld& w, btDiscreteDynamicsWorld& bw, btCollisionShape& shape,
            const btTransform& pose, std::span<Collider*> out, LayerMask mask,
            QueryTriggers triggers) {
    if (out.empty()) return 0;
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCallback cb(w, probe, mask, triggers, out);
    bw.contactTest(&probe, cb);
    return static_cast<int>(cb.count);
}

}  // namespace

int PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                                LayerMask mask, QueryTriggers triggers) {
    if (!allFinite(center, radius)) return 0;
    flush();
    btSphereShape sphere(std::max(radius, 1e-4f));
    return overlap(*this, *world_, sphere, toBt(center, identityQuat()), results, mask, triggers);
}

int PhysicsWorld::overlapBox(const Vec3& center, const Vec3& halfExtents,
                             std::span<Collider*> results, const Quat& orientation, LayerMask mask,
                             QueryTriggers triggers) {
    if (!allFinite(center, halfExtents, orientation)) return 0;
    flush();
    const Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    btBoxShape box(toBt(half));
    fitMargin(box, half);
    return overlap(*this, *world_, box, toBt(center, orientation), results, mask, triggers);
}

int PhysicsWorld::overlapCapsule(const Vec3& point1, const Vec3& point2, float radius,
                                 std::span<Collider*> results, LayerMask mask,
                                 QueryTriggers triggers) {
    if (!allFinite(point1, point2, radius)) return 0;
    flush();
    btCapsuleShape capsule(std::max(radius, 1e-4f), glm::length(point2 - point1));
    return overlap(*this, *world_, capsule, capsulePose(point1, point2), results, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    // Grows and repeats like the allocating raycastAll(), since a full buffer may hide more
    // colliders.
    std::vector<Collider*> found(64);
    for (;;) {
        const int n = overlapSphere(center, radius, found, mask, triggers);
        if (static_cast<size_t>(n) < found.size()) {
            found.resize(static_cast<size_t>(n));
            return found;
        }
        found.resize(found.size() * 4);
    }
}

bool PhysicsWorld::checkSphere(const Vec3& center, float radius, LayerMask mask,
                               QueryTriggers triggers) {
    // Room for one is enough for a yes or no, and lets the overlap callback refuse further objects
    // after the first match.
    Collider* any[1];
    return overlapSphere(center, radius, any, mask, triggers) > 0;
}

bool PhysicsWorld::checkBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                            LayerMask mask, QueryTriggers triggers) {
    Collider* any[1];
    return overlapBox(center, halfExtents, any, orientation, mask, triggers) > 0;
}

bool PhysicsWorld::checkCapsule(const Vec3& point1, const Vec3& point2, float radius,
                                LayerMask mask, QueryTriggers triggers) {
    Collider* any[1];
    return overlapCapsule(point1, point2, radius, any, mask, triggers) > 0;
}

}  // namespace engine
