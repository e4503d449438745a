#pragma once
#include "engine/core/component.h"

namespace engine {

// Where the player's ears are: positional sounds are panned by the listener's right axis and
// fade with their distance from it. The first live listener in the scene hears everything.
class AudioListener : public Component {};

}  // namespace engine
