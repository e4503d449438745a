/*
 * Folds the frame count, the rigid bodies and then the characters into one 64-bit number. The
 * order in which findAll returns them is part of the result, so the same state visited in another
 * order hashes differently.
 */
#include "game/play/state_hash.h"

#include <cstring>

#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"
#include "game/character/player_body.h"

namespace play {
namespace {

// FNV-1a over the bytes of each value.
class Hasher {
  public:
    template <class T>
    void add(const T& value) {
        unsigned char bytes[sizeof(T)];
        // Raw bits are hashed, so 0.0 and -0.0 differ although they compare equal.
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            hash_ ^= b;
            hash_ *= 0x100000001b3ULL;
        }
    }
    // Chosen over the template for vectors; adding the components one by one keeps any padding
    // bytes out of the hash.
    void add(engine::Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(engine::Quat q) {
        add(q.w);
        add(q.x);
        add(q.y);
        add(q.z);
    }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace

uint64_t StateHash(engine::Runtime& rt) {
    Hasher h;
    h.add(rt.time().frameCount);
    for (engine::RigidBody* b : rt.findAll<engine::RigidBody>()) {
        h.add(b->position());
        h.add(b->rotation());
        h.add(b->velocity());
        h.add(b->angularVelocity());
    }
    for (PlayerBody* p : rt.findAll<PlayerBody>()) {
        h.add(p->transform().position());
        h.add(static_cast<int>(p->CurrentState()));
    }
    return h.value();
}

}  // namespace play
