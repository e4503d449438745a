#pragma once
#include "engine/core/math.h"

namespace engine {

// One live particle, in world space. What a renderer needs is position, size() and color().
struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    float startLifetime = 1;
    float remainingLifetime = 1;
    // Filled from the system's lifetime module every step.
    float size = 1;
    Color color{1, 1, 1, 1};

    // 0 at birth, 1 at death.
    float age01() const {
        return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f;
    }
};

}  // namespace engine
