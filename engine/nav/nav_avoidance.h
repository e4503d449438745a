#pragma once
#include <limits>
#include <span>

#include "engine/core/math.h"

namespace engine {

// What an agent could run into in the coming crowd step, as the last step left it: the agent
// itself, the neighbours the crowd found near it and the wall segments around it.
struct NavSurroundings {
    // Plain values, filled for every agent in every step: nothing to clear first.
    struct Neighbour {
        Vec3 position;
        Vec3 velocity;
        float radius;
    };
    struct Wall {
        Vec3 a;
        Vec3 b;
    };
    Vec3 position{0};
    Vec3 velocity{0};
    Vec3 desiredVelocity{0};  // the velocity it asked for in the last step
    float radius = 0;
    float maxSpeed = 0;  // its top speed in the step
    // How far it is to the end of its path where it heads straight there; it stops there.
    float endDistance = std::numeric_limits<float>::infinity();
    // No target, or a top speed of zero: the velocity it asks for is zero.
    bool wantsToStand = false;
    std::span<const Neighbour> neighbours;
    std::span<const Wall> walls;
};

// Whether sampling velocities around neighbours and walls can make the agent move other than
// as it asks to; where it cannot, the crowd skips the sampling (the dearest part of a crowd
// step) and the agent takes its desired velocity as it is. Sampling weighs a wall only where
// the velocity tried runs into it within half the look-ahead, and a neighbour only where the
// two would meet within the look-ahead; the velocity it settles on is the one asked for unless
// that one is hindered. So it matters
// - for a wall the agent runs into, going on for half the look-ahead (or to the end of its
//   path, where it stops) at its velocity or at the one it asks for, or one it touches;
// - for a neighbour it overlaps, or would come near (within twice their radii) within the
//   look-ahead at either velocity, while the neighbour goes on at its own (a standing agent,
//   too, steps aside for one coming at it);
// - for an agent setting off beside a neighbour or a wall within reach: the way it will ask
//   for is not known yet.
bool avoidanceMatters(const NavSurroundings& s, float horizonSeconds);

}  // namespace engine
