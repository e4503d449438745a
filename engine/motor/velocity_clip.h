#pragma once
#include <span>

#include "engine/core/math.h"
#include "engine/motor/plane_solver.h"

namespace engine {

// The part of v that does not move into any of the planes (those with clipVelocity set):
// the closest vector to v with dot(result, normal) >= 0 for every plane. Two planes leave the
// crease between them, three or more facing planes can stop v entirely. Exact, so a vector
// pushed into a narrow corner comes out zero instead of bouncing from wall to wall.
Vec3 clipVector(const Vec3& v, std::span<const CollisionPlane> planes);

// direction turned onto the surface with the given normal, keeping its heading about up
// (the result lies in the vertical plane of direction). Unit length, or zero when direction
// has no heading (it is parallel to up) or the surface is vertical to it.
Vec3 directionTangentToSurface(const Vec3& direction, const Vec3& surfaceNormal, const Vec3& up);

// The plane a grounded mover should slide along when it meets a surface too steep to stand
// on: the vertical plane through the line where the obstacle meets the ground, so pushing
// into a steep wall neither climbs it nor digs into the floor. For a stable hit or a mover in
// the air this is the hit normal itself.
Vec3 obstructionNormal(const Vec3& hitNormal, const Vec3& groundNormal, const Vec3& up,
                       bool grounded, bool hitStable);

}  // namespace engine
