#pragma once
#include <span>

#include "engine/core/math.h"

namespace engine {

// What an agent could run into in the coming crowd step, as the last step left it: the agent
// itself, the neighbours the crowd found near it and the wall segments around it.
struct NavSurroundings {
    struct Neighbour {
        Vec3 position{0};
        Vec3 velocity{0};
    };
    struct Wall {
        Vec3 a{0};
        Vec3 b{0};
    };
    Vec3 position{0};
    Vec3 velocity{0};
    float maxSpeed = 0;  // its top speed in the step
    // No target, or a top speed of zero: the velocity it asks for is zero.
    bool wantsToStand = false;
    std::span<const Neighbour> neighbours;
    std::span<const Wall> walls;
};

// Whether sampling velocities around neighbours and walls can make the agent move other than
// as it asks to; where it cannot, the crowd skips the sampling (the dearest part of a crowd
// step) and the agent takes its desired velocity as it is. Two cases need none:
// - nobody near and no wall within what the agent can cover in the look-ahead;
// - the agent stands, wants to stand, and everything near it stands too (sampling would pick
//   zero), unless it touches a wall, which sampling would move it off.
bool avoidanceMatters(const NavSurroundings& s, float horizonSeconds);

}  // namespace engine
