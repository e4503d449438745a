#pragma once
#include <cstdint>

namespace engine {
class Runtime;
}

namespace play {

// A hash of where everything physical is after a frame: every rigid body's position,
// rotation and velocities, and every character's place, bit for bit. Two runs that hash
// alike frame after frame are the same run.
uint64_t StateHash(engine::Runtime& rt);

}  // namespace play
