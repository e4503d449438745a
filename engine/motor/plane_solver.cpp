#include "engine/motor/plane_solver.h"

#include <algorithm>
#include <cmath>

namespace engine {

PlaneSolverResult solvePlanes(const Vec3& targetDelta, std::span<CollisionPlane> planes,
                              float tolerance, int maxIterations) {
    for (CollisionPlane& p : planes) p.push = 0;

    Vec3 delta = targetDelta;
    int iteration = 0;
    while (iteration < maxIterations) {
        ++iteration;
        float totalPush = 0;
        for (CollisionPlane& p : planes) {
            float separation = p.offset + glm::dot(p.normal, delta);
            // The accumulated push may also shrink back to zero, so a plane that stopped
            // being needed no longer holds the mover away from the target.
            float accumulated = p.push;
            p.push = std::clamp(accumulated - separation, 0.0f, p.pushLimit);
            float applied = p.push - accumulated;
            delta += p.normal * applied;
            totalPush += std::abs(applied);
        }
        if (totalPush < tolerance) break;
    }
    return {delta, iteration};
}

}  // namespace engine
