#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/core/transform.h"

namespace engine {

class Collider;
class RigidBody;

// The bodies and the colliders with a Bullet object of their own that the physics world
// mirrors, and which of them changed since the last sync (their transform's change mark went
// on, by a change there or above, or their layer changed), kept as they change: a sync looks
// at what moved, not at everything. Each object has a slot in the order it joined, and a sync
// takes the changed ones in that order, whatever order (or thread) the changes came in.
class MovedPoses {
  public:
    MovedPoses() = default;
    MovedPoses(const MovedPoses&) = delete;
    MovedPoses& operator=(const MovedPoses&) = delete;

    // Returns the object's slot.
    uint32_t follow(RigidBody& b);
    uint32_t follow(Collider& c);
    void unfollow(RigidBody& b, uint32_t slot);
    void unfollow(Collider& c, uint32_t slot);

    // The body needs a look at the next sync though its pose may not have moved.
    void markBody(uint32_t slot) { mark(bodies_, slot); }
    void markCollider(uint32_t slot) { mark(colliders_, slot); }

    // The changed objects in the order they joined, and no longer marked changed.
    void take(std::vector<RigidBody*>& bodies, std::vector<Collider*>& colliders);

  private:
    template <class T>
    struct Slots {
        std::vector<T*> objects;
        std::vector<uint64_t> changed;  // a bit per slot
        size_t live = 0;
    };
    // What follows one transform: told when its mark goes on.
    struct Entry final : Transform::SyncListener {
        MovedPoses* owner = nullptr;
        std::vector<uint32_t> bodySlots;
        std::vector<uint32_t> colliderSlots;
        void transformUnsynced(Transform&) override;
    };
    Entry& entryOf(Transform& t);
    void releaseIfEmpty(Transform& t, Entry& e);
    template <class T>
    static uint32_t add(Slots<T>& s, T* object);
    template <class T>
    static void remove(Slots<T>& s, uint32_t slot);
    // Poses may change on several job threads at once.
    template <class T>
    static void mark(Slots<T>& s, uint32_t slot) {
        std::atomic_ref<uint64_t>(s.changed[slot / 64])
            .fetch_or(uint64_t(1) << (slot % 64), std::memory_order_relaxed);
    }
    template <class T>
    static void take(Slots<T>& s, std::vector<T*>& out);

    Slots<RigidBody> bodies_;
    Slots<Collider> colliders_;
};

}  // namespace engine
