#include "engine/nav/nav_avoidance.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this speed (m/s) a body counts as standing: a crowd agent braking to a stop lands on
// exactly zero.
constexpr float kStill = 1e-4f;
// Detour's avoidance steers an agent off a wall segment closer than a centimetre to its
// centre; this leaves room for the step's own movement.
constexpr float kTouch = 0.05f;
// Beyond the reach of its top speed, in case the crowd finds a wall a little nearer than the
// last step left it.
constexpr float kWallMargin = 0.1f;

float flatLength(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// Distance from p to the segment ab, on the ground plane.
float flatDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec2 ab(b.x - a.x, b.z - a.z);
    const Vec2 ap(p.x - a.x, p.z - a.z);
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

bool wallWithin(const NavSurroundings& s, float distance) {
    return std::any_of(s.walls.begin(), s.walls.end(), [&](const NavSurroundings::Wall& w) {
        return flatDistance(s.position, w.a, w.b) <= distance;
    });
}

}  // namespace

bool avoidanceMatters(const NavSurroundings& s, float horizonSeconds) {
    const float reach = std::max(0.0f, s.maxSpeed) * std::max(0.0f, horizonSeconds) + kWallMargin;
    if (s.neighbours.empty() && !wallWithin(s, reach)) return false;
    const bool everyoneStands = s.wantsToStand && flatLength(s.velocity) < kStill &&
                                std::all_of(s.neighbours.begin(), s.neighbours.end(),
                                            [](const NavSurroundings::Neighbour& n) {
                                                return flatLength(n.velocity) < kStill;
                                            });
    return !everyoneStands || wallWithin(s, kTouch);
}

}  // namespace engine
