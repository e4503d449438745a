#pragma once
#include "engine/anim/anim_hash.h"

namespace Tamsel {

// Identifiers of the animator parameters the toolkit's widgets and characters set, hashed
// once instead of at every call.
struct Ani {
    static constexpr int Idle = engine::animHash("Idle");
    static constexpr int Speed = engine::animHash("Speed");
    static constexpr int MotionSpeed = engine::animHash("MotionSpeed");
    static constexpr int WavingOne = engine::animHash("WavingOne");
};

}  // namespace Tamsel
