#include "engine/nav/nav_avoidance.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this speed (m/s) a body counts as standing, and two bodies as not closing in: a crowd
// agent braking to a stop lands on exactly zero, and the crowd's own sweep passes by anything
// closing in at less than a centimetre a second.
constexpr float kStill = 1e-2f;
// The crowd's avoidance steers an agent off a wall segment closer than a centimetre to its
// centre.
constexpr float kTouch = 0.02f;
// Room for a wall the step finds a little nearer than the last one did.
constexpr float kWallMargin = 0.1f;
// An agent stops this much short of the end of its path, or closer: a path that ends at a wall
// (the ground's edge, where the target stands beyond it) does not run into it.
constexpr float kShortOfEnd = 0.05f;

Vec2 flat(const Vec3& v) {
    return Vec2(v.x, v.z);
}

// Distance from p to the segment ab, on the ground plane.
float flatDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec2 ab = flat(b) - flat(a);
    const Vec2 ap = flat(p) - flat(a);
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

bool segmentsCross(const Vec2& p, const Vec2& q, const Vec2& a, const Vec2& b) {
    auto side = [](const Vec2& o, const Vec2& u, const Vec2& v) {
        const Vec2 ou = u - o, ov = v - o;
        return ou.x * ov.y - ou.y * ov.x;
    };
    const float d1 = side(a, b, p), d2 = side(a, b, q);
    const float d3 = side(p, q, a), d4 = side(p, q, b);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Whether the agent, going on at `velocity` for `seconds` (and a margin further, but not past
// the end of its path), runs into the wall. Going along it does not: the crowd's avoidance
// weighs a wall by where the ray of the velocity tried meets it.
bool runsInto(const NavSurroundings& s, const NavSurroundings::Wall& w, const Vec3& velocity,
              float seconds) {
    const float speed = glm::length(flat(velocity));
    const float length = std::min(speed * seconds + kWallMargin, s.endDistance - kShortOfEnd);
    if (speed < kStill || length <= 0) return false;
    const Vec2 from = flat(s.position);
    const Vec2 to = from + flat(velocity) * (length / speed);
    return segmentsCross(from, to, flat(w.a), flat(w.b));
}

// Whether the agent, going at `own` (as the crowd's avoidance weighs a velocity: each of the
// two does half the avoiding), comes within twice their radii of the neighbour within the
// horizon.
bool closesIn(const NavSurroundings& s, const NavSurroundings::Neighbour& n, const Vec3& own,
              float horizon) {
    const Vec2 apart = flat(n.position) - flat(s.position);
    const Vec2 closing = 2.0f * flat(own) - flat(s.velocity) - flat(n.velocity);
    const float speed2 = glm::dot(closing, closing);
    // Not closing in at all: the crowd's sweep passes such a neighbour by, even one it overlaps.
    if (speed2 < kStill * kStill) return false;
    const float t = std::clamp(glm::dot(apart, closing) / speed2, 0.0f, horizon);
    const float near = 2.0f * (s.radius + n.radius);
    return glm::length(apart - closing * t) < near;
}

}  // namespace

bool avoidanceMatters(const NavSurroundings& s, float horizonSeconds) {
    const float horizon = std::max(0.0f, horizonSeconds);
    const Vec3 asked = s.wantsToStand ? Vec3(0) : s.desiredVelocity;
    // Setting off: the way it will ask for is not known yet.
    const bool settingOff = !s.wantsToStand && glm::length(flat(asked)) < kStill;
    // Going as it asks (most of the time): one velocity to try instead of two.
    const bool steady = glm::length(flat(asked) - flat(s.velocity)) < kStill;
    // Neighbours first: in a crowd one of them usually settles it.
    for (const NavSurroundings::Neighbour& n : s.neighbours) {
        if (settingOff || closesIn(s, n, asked, horizon) ||
            (!steady && closesIn(s, n, s.velocity, horizon)))
            return true;
    }
    // Walls are weighed within half the look-ahead.
    const float wallSeconds = horizon * 0.5f;
    const float wallReach = std::max(0.0f, s.maxSpeed) * wallSeconds + kWallMargin;
    for (const NavSurroundings::Wall& w : s.walls) {
        const float distance = flatDistance(s.position, w.a, w.b);
        if (distance < kTouch) return true;
        const bool met = settingOff ? distance <= wallReach
                                    : runsInto(s, w, asked, wallSeconds) ||
                                          (!steady && runsInto(s, w, s.velocity, wallSeconds));
        if (met) return true;
    }
    return false;
}

}  // namespace engine
