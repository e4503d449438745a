#pragma once
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/physics/layers.h"
#include "engine/physics/moved_poses.h"
#include "engine/physics/query_types.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;
class btConvexShape;
class btCollisionShape;
class btTransform;

namespace engine {

class Collider;
class RigidBody;
class Joint;
class ContactTracker;
class BulletWorld;

// The physics service of a runtime, reached as rt.system<PhysicsWorld>(). It owns the Bullet
// world, keeps it in step with the scene's colliders, bodies and joints, steps it in the
// world-step slot with the fixed step and sends trigger and collision notifications in the
// contact-events slot.
//
// Who is told about a touch: a pair of colliders notifies only when it may touch by the layer
// matrix and, for a trigger pair (either collider a trigger), when at least one party has a
// rigid body, kinematic or dynamic; for a solid pair, when at least one party has a dynamic
// body. So a kinematic character entering a static trigger and a dynamic body entering any
// trigger notify, while level geometry overlapping a static trigger does not. Both parties
// hear of it: the components on each collider's object and on its body's object.
class PhysicsWorld : public System {
  public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    Runtime& runtime() const { return *runtime_; }

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);

    // Layer collision matrix: pairs of layers whose colliders pass through each other and
    // never notify.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool getIgnoreLayerCollision(int a, int b) const;
    bool layersCollide(int a, int b) const { return maskHasLayer(collisionMask_[a & 31], b); }
    // The layers that collide with this one.
    LayerMask collisionMask(int layer) const { return collisionMask_[layer & 31]; }

    // Two colliders that never touch nor notify each other, whatever the rule above says
    // (queries still find both). A touch under way ends with an exit. Kept while both live,
    // through disabling and rebuilding.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool getIgnoreCollision(const Collider& a, const Collider& b) const;

    // Whether queries with QueryTriggers::UseGlobal report triggers (they do by default).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // One fixed step: bring Bullet up to date with the scene, step it, write dynamic bodies
    // back, and collect contacts for the next notification phase. The frame calls it.
    void step(float dt);
    // Sends the notifications collected by the last step. The frame calls it.
    void dispatchEvents();
    // Applies pending collider, body and joint changes. Queries do this first; they see static
    // and kinematic poses as of the last step, or of syncTransforms().
    void flush();
    // flush(), then moves static colliders and kinematic bodies to their transforms.
    void syncTransforms();

    // ---------------------------------------------------------------- queries
    // Directions need not be normalized; a zero direction hits nothing.
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                 float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfiniteDistance,
                 LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Fills the buffer with the nearest hits, nearest first; returns how many were stored.
    int raycastAll(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> results,
                   float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultRaycastLayers,
                   QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = kInfiniteDistance,
                                       LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Sweeps report the first collider the moving shape would touch; colliders the shape
    // already overlaps at the start are not reported.
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultRaycastLayers,
                    QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The capsule is given by the centres of its two end spheres.
    bool capsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                     RaycastHit& hit, float maxDistance = kInfiniteDistance,
                     LayerMask mask = kDefaultRaycastLayers,
                     QueryTriggers triggers = QueryTriggers::UseGlobal);
    bool boxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                 RaycastHit& hit, const Quat& orientation = Quat(1, 0, 0, 0),
                 float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Overlap tests store each overlapping collider once, up to the buffer's size, and return
    // how many were stored. They never allocate.
    int overlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                      LayerMask mask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    int overlapBox(const Vec3& center, const Vec3& halfExtents, std::span<Collider*> results,
                   const Quat& orientation = Quat(1, 0, 0, 0), LayerMask mask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::UseGlobal);
    int overlapCapsule(const Vec3& point1, const Vec3& point2, float radius,
                       std::span<Collider*> results, LayerMask mask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius,
                                         LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Whether anything overlaps at all.
    bool checkSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::UseGlobal);
    bool checkBox(const Vec3& center, const Vec3& halfExtents,
                  const Quat& orientation = Quat(1, 0, 0, 0), LayerMask mask = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::UseGlobal);
    bool checkCapsule(const Vec3& point1, const Vec3& point2, float radius,
                      LayerMask mask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);

    // ---------------------------------------------------------------- Bullet access
    // Our objects sit in Bullet's filter groups by kind: dynamic bodies in DefaultFilter,
    // kinematic bodies in KinematicFilter, static colliders in StaticFilter and triggers
    // (static or riding on a body) in SensorTrigger; their masks are AllFilter. Our objects'
    // pairs are decided by the rule above, not by the masks. A query of one's own can pick
    // by group and use queryAccepts() for layers and triggers.
    btDiscreteDynamicsWorld& dynamicsWorld() { return *world_; }
    // The collider behind a Bullet object; childIndex picks the part of a body's compound
    // shape (Bullet reports it as the shape index of a contact or the triangle index of a
    // query result). Null for objects that are not ours.
    Collider* colliderOf(const btCollisionObject* object, int childIndex = -1) const;
    RigidBody* bodyOf(const btCollisionObject* object) const;
    // Whether a query with this mask and trigger policy reports the collider.
    bool queryAccepts(const Collider& collider, LayerMask mask, QueryTriggers triggers) const;
    // Whether two colliders touch and notify by the rule above.
    bool mayTouch(const Collider& a, const Collider& b) const;

    void onSceneUnloading(Scene& scene) override;
    void onComponentAttached(Component& c) override;
    void onComponentDestroyed(Component& c) override;

  private:
    friend class Collider;
    friend class RigidBody;
    friend class Joint;
    friend class ContactTracker;
    struct PairFilter;
    // Every collider of one Bullet object ignores every collider of the other.
    bool objectsIgnoreEachOther(const btCollisionObject* a, const btCollisionObject* b) const;

    // Registration, driven by the components' enable and disable.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void markPending(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void markDirty(RigidBody& b);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    void markPending(Joint& j);
    void jointsOfBodyChanged(RigidBody& b);

    // Flush steps.
    RigidBody* resolveBody(const Collider& c) const;
    void attachCollider(Collider& c);
    void detachCollider(Collider& c);
    void rebuildBody(RigidBody& b);
    void addBulletBody(RigidBody& b);
    void removeBulletBody(RigidBody& b);
    void addOwnObject(Collider& c);
    void removeOwnObject(Collider& c);
    void repairSubtree(Transform& root);
    void refilterAll();
    void retire(std::unique_ptr<btCollisionShape> shape);
    void restartIfEmpty();

    // Joints (physics_world_joints.cpp).
    void connectJoint(Joint& j);
    void disconnectJoint(Joint& j);
    void configureJoint(Joint& j, RigidBody& own, RigidBody* other);
    void checkJointBreaks();
    void projectJoints();
    void dispatchJointBreaks();

    // Step stages.
    // Brings Bullet's static and kinematic poses, and teleported dynamic bodies, up to date
    // with the transforms that changed since the last sync. stepStart: a step follows.
    void syncPoses(float dt, bool stepStart);
    void syncStatics();
    void syncBodies();
    void saveStepStartVelocities();
    // Returns whether anything is awake that can change contacts.
    bool writeBackBodies();
    // The bodies in the order their poses are written back (parents first), and which of
    // them are dynamic.
    void refreshBodyLists();
    void queueMoveTarget(RigidBody& b);

    float queryDistance(float maxDistance) const;
    bool triggersHit(QueryTriggers t) const;

    Runtime* runtime_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    BulletWorld* bullet_ = nullptr;  // world_, with what we changed of Bullet's step
    std::unique_ptr<PairFilter> pairFilter_;
    std::unique_ptr<ContactTracker> contacts_;

    std::vector<Collider*> colliders_;
    std::vector<Collider*> pendingColliders_;
    std::vector<Collider*> looseColliders_;  // with a Bullet object of their own
    std::vector<Collider*> bodyTriggers_;    // triggers riding on a body
    std::vector<RigidBody*> bodies_;
    std::vector<RigidBody*> dirtyBodies_;
    std::vector<RigidBody*> writeOrder_;
    std::vector<RigidBody*> dynamicBodies_;  // in write order
    // A bit per place in the write order: the dynamic bodies, and what the write-back visits.
    std::vector<uint64_t> dynamicMask_;
    std::vector<uint64_t> writeMarks_;
    int kinematicCount_ = 0;
    std::vector<RigidBody*> moveTargets_;  // kinematic bodies given a move target this step
    MovedPoses moved_;
    float dampingStep_ = -1;  // the step length every body's damping was last set for
    // Scratch of a sync: what changed, in registration order.
    std::vector<Collider*> staticsToSync_;
    std::vector<RigidBody*> bodiesToSync_;
    std::vector<Transform*> synced_;  // looked at by the current sync, marked once it is done
    std::vector<Joint*> joints_;
    std::vector<Joint*> pendingJoints_;
    std::vector<Joint*> projected_;
    struct JointBreak {
        Handle<Joint> joint;
        float force;
    };
    std::vector<JointBreak> breaks_;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
    std::array<LayerMask, kLayerCount> collisionMask_;
    Vec3 gravity_{0, -9.81f, 0};
    bool queriesHitTriggers_ = true;
    bool refilter_ = false;
    bool bodyListsDirty_ = false;
    bool stepping_ = false;
};

}  // namespace engine
