#pragma once
#include <string_view>

#include "engine/anim/anim_hash.h"

namespace engine {

// What an animator reports about a state it plays on a layer.
struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;  // hash of "<layer name>.<state name>"
    // 1.0 is one full play of the clip; keeps growing while the state plays on (the whole
    // part counts loops, or, for a clip that does not loop, how long it has held its end).
    float normalizedTime = 0;
    float length = 0;  // seconds of one play at speed 1
    bool loop = false;
    float speed = 1;            // the state's own speed
    float speedMultiplier = 1;  // from its speed parameter, 1 without one

    bool isName(std::string_view name) const {
        int h = animHash(name);
        return h == shortNameHash || h == fullPathHash;
    }
};

}  // namespace engine
