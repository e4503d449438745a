#pragma once
#include <LinearMath/btTransform.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/layers.h"

class btCapsuleShape;
class btCollisionObject;
class btCollisionShape;

namespace engine {

class CharacterController;
class Collider;
class PhysicsWorld;

// Something a motor query met. The collider is null for Bullet objects that are not ours.
struct MotorHit {
    Collider* collider = nullptr;
    const btCollisionObject* object = nullptr;
    int child = -1;  // part of a compound body, -1 for a whole object
    Vec3 point{0};
    Vec3 normal{0, 1, 0};  // away from the obstacle, towards the querying shape
    float distance = 0;    // along the sweep or ray
    bool dynamic = false;  // the obstacle is a dynamic body
};

struct MotorContact {
    Collider* collider = nullptr;
    const btCollisionObject* object = nullptr;
    int child = -1;
    Vec3 point{0};
    Vec3 normal{0, 1, 0};  // the way out of the obstacle
    float separation = 0;  // negative while overlapping
    bool dynamic = false;
};

// The motor's thin layer over Bullet: capsule sweeps, closest contacts and rays against the
// colliders near the character. What the queries may meet is gathered from the broadphase
// first, with a margin; a candidate is passed through the controller's filter when a query's
// region first reaches it, outside any Bullet callback and once per collider and step.
// Buffers are kept between steps so a step does not allocate.
class MotorQueries {
  public:
    MotorQueries();
    ~MotorQueries();
    MotorQueries(const MotorQueries&) = delete;
    MotorQueries& operator=(const MotorQueries&) = delete;

    // The capsule stands on its bottom: a pose is that of its lowest point.
    void setCapsule(float radius, float height);
    float radius() const { return radius_; }
    float height() const { return height_; }

    // Starts a step: forgets what the last one met. self is the character's own object.
    void begin(PhysicsWorld& world, const btCollisionObject* self, LayerMask mask,
               CharacterController* controller);

    // The first thing the capsule would touch when moved by delta.
    bool sweep(const Vec3& position, const Quat& rotation, const Vec3& delta, MotorHit& hit,
               bool includeDynamic = true);
    // The deepest point of each collider closer to the capsule than margin.
    int contacts(const Vec3& position, const Quat& rotation, float margin,
                 std::span<MotorContact> out);
    bool raycast(const Vec3& from, const Vec3& to, MotorHit& hit);

    // The current pose of the part a hit named (for moving platforms).
    static btTransform partTransform(const btCollisionObject& object, int child);

  private:
    struct Target {
        const btCollisionObject* object = nullptr;
        int child = -1;
        const btCollisionShape* shape = nullptr;
        Handle<Collider> colliderHandle;
        Collider* collider = nullptr;
        bool hasCollider = false;
        bool dynamic = false;
        bool judged = false;  // offered to the filter this step
        bool valid = false;
    };
    struct Candidates;

    btTransform capsuleTransform(const Vec3& position, const Quat& rotation) const;
    void gather(const btVector3& aabbMin, const btVector3& aabbMax);
    // Gathers, then judges every candidate the region reaches that was not judged yet.
    void reach(const btVector3& aabbMin, const btVector3& aabbMax);
    void addObject(const btCollisionObject* object);
    void judge(Target& t);
    bool refresh(Target& t);
    btTransform worldOf(const Target& t) const;
    bool overlaps(const Target& t, const btTransform& world, const btVector3& aabbMin,
                  const btVector3& aabbMax) const;

    float radius_ = 0.5f;
    float height_ = 2;
    std::unique_ptr<btCapsuleShape> capsule_;
    std::unique_ptr<btCollisionObject> queryObject_;

    PhysicsWorld* world_ = nullptr;
    const btCollisionObject* self_ = nullptr;
    LayerMask mask_ = kAllLayers;
    CharacterController* controller_ = nullptr;

    std::vector<Target> targets_;
    std::vector<const btCollisionObject*> found_;
    std::unique_ptr<Candidates> candidates_;
    bool gathered_ = false;
    btVector3 gatheredMin_{0, 0, 0};
    btVector3 gatheredMax_{0, 0, 0};
};

}  // namespace engine
