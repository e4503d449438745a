#pragma once
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace Tamsel {

// One character's entry in the score table, keyed by its transform.
struct PlayerScore {
    engine::Handle<engine::Transform> player;
    bool protagonist = false;
    engine::Color color{1, 1, 1, 1};  // row background tint
    int score = 0;                    // may go below 0
    bool dead = false;                // scoring stopped: additions and subtractions are ignored
    int deadTimes = 0;                // how often scoring was stopped
};

}  // namespace Tamsel
