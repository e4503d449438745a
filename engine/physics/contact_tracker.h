#pragma once
#include <LinearMath/btAlignedObjectArray.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/physics/collision.h"

class btCollisionObject;
class btOverlappingPairCache;
class btPersistentManifold;

namespace engine {

class Collider;
class Component;
class PhysicsWorld;
class RigidBody;
class Scene;
class SceneObject;

// Turns Bullet's contact manifolds into enter, stay and exit notifications. After each step
// it compares the touching collider pairs with those of the step before and queues the
// differences (only pairs with a possible listener on either side are tracked at all); the queue is
// sent later, outside Bullet, in a fixed order: exits, then enters, then stays, each by the
// colliders' creation order. A pair with nothing awake on either side (bodies asleep on static
// ground) stays touching without stay notifications. Listeners may disable or destroy colliders
// while notifications are being sent.
//
// Whether anyone may listen is kept as a mark on each Bullet object of ours, refreshed when
// components come and go, so pairs nobody listens to are passed by without reading their
// contact data.
class ContactTracker {
  public:
    explicit ContactTracker(PhysicsWorld& world) : world_(world) {}

    void collect(btOverlappingPairCache& pairs, bool anythingAwake);
    void dispatch();
    // A collider leaves the world: the other party of each pair it was announced in hears an
    // exit at once (the leaving collider is still in memory during the call).
    void colliderRemoved(Collider& c, RigidBody* formerBody);
    // The scene is being torn down: nothing queued is sent, and its objects hear no exits.
    void sceneUnloading(Scene& scene);
    void stepStarted() { unloadingScene_ = nullptr; }
    // Whether the pair touched at the last step (pairs nobody listens to never do).
    bool touching(const Collider& a, const Collider& b) const;

    // Listener marks. A component joined or left the object: its colliders' and its body's
    // Bullet objects are marked afresh (joined: a pair already touching, even asleep, gets
    // its enter at the next step).
    void listenersChanged(SceneObject& object, bool joined);
    // The collider's own object, or the body's object, was built.
    static void markListeners(Collider& c);
    static void markListeners(RigidBody& b);

  private:
    enum class Kind : uint8_t { Enter, Stay, Exit };
    struct Pair {
        uint64_t lo = 0, hi = 0;  // the colliders' serials, a's first
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        bool announced = false;  // its enter was delivered
        bool dormant = false;    // nothing awake on either side: no stays
        uint32_t contactBegin = 0, contactCount = 0;
        Vec3 relativeVelocity{0};  // of b relative to a
        Vec3 impulseOnA{0};
    };
    struct Touch {
        uint64_t lo, hi;
        Collider* a;
        Collider* b;
        const btPersistentManifold* manifold;
        bool aIsBody0;
    };
    struct Event {
        Kind kind;
        Pair pair;
    };

    static Vec3 approachVelocity(const Collider& c);
    void addTouch(const btPersistentManifold& m);
    void addContacts(Pair& pair, const Touch& t);
    bool dormant(const Pair& p) const;
    // Whether any component may hear of the collider's contacts.
    static bool listened(Collider& c);
    static bool marked(const btCollisionObject& o);
    void markOf(Collider& c);
    void deliver(const Pair& p, Kind kind);
    // Fills the target list of the current depth with self's listeners; false if none.
    bool gatherListeners(Collider& self);
    // Tells the gathered listeners about the other collider.
    void notify(Collider& other, bool trigger, Kind kind, const Collision* collision);
    Pair* findCurrent(uint64_t lo, uint64_t hi);
    bool silenced(const Collider& c) const;

    PhysicsWorld& world_;
    std::vector<Pair> current_, next_, merged_;
    btAlignedObjectArray<btPersistentManifold*> manifolds_;
    std::vector<Touch> touches_;
    std::vector<ContactPoint> points_;   // from each pair's a
    std::vector<ContactPoint> flipped_;  // the same seen from b, while delivering
    std::vector<Event> events_;
    // One target list per nesting level: a listener may cause more notifications.
    std::deque<std::vector<Component*>> targets_;
    size_t depth_ = 0;
    Scene* unloadingScene_ = nullptr;
    bool dispatching_ = false;
    bool abort_ = false;
    bool listenersJoined_ = false;  // read every listened pair once, asleep or not
};

}  // namespace engine
