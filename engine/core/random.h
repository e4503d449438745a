#pragma once
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

// The engine's one global generator: seeded from the clock at start, seedable for replays
// and tests.
class Random {
  public:
    static void seed(uint32_t seed);
    // Starts the sequence again from the last seed (the clock's when never seeded), moved on
    // by `stream`: what draws from it after this does not depend on what drew before, so a
    // level plays the same whatever was played before it.
    static void restart(uint32_t stream);
    // Uniform in [min, max); min when max <= min.
    static int range(int min, int max);
    // Uniform in [min, max], both ends included.
    static float range(float min, float max);
    static float value();  // [0, 1]
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
    static Vec2 insideUnitCircle();
};

}  // namespace engine
