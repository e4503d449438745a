/*
 * Records which followed objects need syncing as one bit per slot. Following an object gives it a
 * slot and hangs an entry on its transform; when the transform reports a change, the entry sets
 * the bits of its slots, and a take collects and clears them. Marks may overlap each other, but
 * following, unfollowing and taking touch the same arrays without atomics and must not overlap
 * with marks.
 */
#include "engine/physics/moved_poses.h"

#include <algorithm>
#include <bit>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

void MovedPoses::Entry::transformUnsynced(Transform&) {
    for (uint32_t s : bodySlots) mark(owner->bodies_, s);
    for (uint32_t s : colliderSlots) mark(owner->colliders_, s);
}

// One entry serves every body and collider on the transform. The cast relies on any listener found
// there being an Entry.
MovedPoses::Entry& MovedPoses::entryOf(Transform& t) {
    if (auto* e = static_cast<Entry*>(t.syncListener())) return *e;
    auto* e = new Entry;
    e->owner = this;
    t.setSyncListener(e);
    return *e;
}

void MovedPoses::releaseIfEmpty(Transform& t, Entry& e) {
    if (!e.bodySlots.empty() || !e.colliderSlots.empty()) return;
    t.setSyncListener(nullptr);
    delete &e;
}

template <class T>
uint32_t MovedPoses::add(Slots<T>& s, T* object) {
    // Slots are not reused, so their order stays the joining order; all of them go once
    // every object has left (a level unloading).
    const auto slot = static_cast<uint32_t>(s.objects.size());
    s.objects.push_back(object);
    // A new word is needed at each 64th slot: the 65th object finds 1 * 64 < 65 and adds the
    // second.
    if (s.changed.size() * 64 < s.objects.size()) s.changed.push_back(0);
    ++s.live;
    return slot;
}

template <class T>
void MovedPoses::remove(Slots<T>& s, uint32_t slot) {
    s.objects[slot] = nullptr;
    // A bit left set would make the next take hand out the null pointer.
    s.changed[slot / 64] &= ~(uint64_t(1) << (slot % 64));
    if (--s.live == 0) {
        s.objects.clear();
        s.changed.clear();
    }
}

template <class T>
void MovedPoses::take(Slots<T>& s, std::vector<T*>& out) {
    out.clear();
    for (size_t w = 0; w < s.changed.size(); ++w) {
        // Visits set bits from the lowest up: 0b101000 gives slots 3 and 5.
        for (uint64_t bits = s.changed[w]; bits; bits &= bits - 1)
            out.push_back(s.objects[w * 64 + static_cast<size_t>(std::countr_zero(bits))]);
        s.changed[w] = 0;
    }
}

uint32_t MovedPoses::follow(RigidBody& b) {
    Transform& t = b.transform();
    const uint32_t slot = add(bodies_, &b);
    entryOf(t).bodySlots.push_back(slot);
    // A transform is born marked; what follows it is looked at once.
    markBody(slot);
    return slot;
}

uint32_t MovedPoses::follow(Collider& c) {
    Transform& t = c.transform();
    const uint32_t slot = add(colliders_, &c);
    entryOf(t).colliderSlots.push_back(slot);
    markCollider(slot);
    return slot;
}

// The entry lets go of the slot first, since remove may empty the bit array and a later mark would
// then write past its end.
void MovedPoses::unfollow(RigidBody& b, uint32_t slot) {
    Transform& t = b.transform();
    if (auto* e = static_cast<Entry*>(t.syncListener())) {
        std::erase(e->bodySlots, slot);
        releaseIfEmpty(t, *e);
    }
    remove(bodies_, slot);
}

void MovedPoses::unfollow(Collider& c, uint32_t slot) {
    Transform& t = c.transform();
    if (auto* e = static_cast<Entry*>(t.syncListener())) {
        std::erase(e->colliderSlots, slot);
        releaseIfEmpty(t, *e);
    }
    remove(colliders_, slot);
}

void MovedPoses::take(std::vector<RigidBody*>& bodies, std::vector<Collider*>& colliders) {
    take(bodies_, bodies);
    take(colliders_, colliders);
}

}  // namespace engine
