#pragma once
#include <limits>
#include <span>

#include "engine/core/math.h"

namespace engine {

// A half-space the mover must stay in: offset + dot(normal, delta) >= 0 for a displacement
// delta of the mover. The normal points away from the obstacle; the offset is the
// separation the mover has at zero displacement beyond the one it wants to keep, so a
// negative offset means it is too close (or inside).
struct CollisionPlane {
    Vec3 normal{0, 1, 0};
    float offset = 0;
    // Largest push this plane may give; a soft obstacle (a dynamic body) gets a small limit so
    // that rigid ones win when they disagree.
    float pushLimit = std::numeric_limits<float>::max();
    // Push accumulated by the last solve; zero when the plane did not constrain.
    float push = 0;
    // Whether velocities are clipped against this plane.
    bool clipVelocity = true;
};

struct PlaneSolverResult {
    Vec3 translation{0, 0, 0};
    int iterationCount = 0;
};

// Finds a displacement as close to targetDelta as the planes allow by relaxing one plane at a
// time with clamped accumulated pushes. Stops once a sweep over the planes moves less than
// tolerance. The planes' accumulated pushes are left in them.
PlaneSolverResult solvePlanes(const Vec3& targetDelta, std::span<CollisionPlane> planes,
                              float tolerance = 1e-5f, int maxIterations = 20);

}  // namespace engine
