/*
 * Checks the decision whether an agent needs avoidance sampling at all, given its motion and the
 * neighbours and walls around it. Each table entry describes one situation; the parameterized test
 * copies it into the surroundings structure and compares the answer with the expected one. Radius
 * and top speed are the same throughout, so the outcome turns on distances, velocities and whether
 * the agent wants to stand.
 */
#include "engine/nav/nav_avoidance.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/math.h"

using namespace engine;

namespace {

using Neighbour = NavSurroundings::Neighbour;
using Wall = NavSurroundings::Wall;

// Hunters: radius 0.2, 2.7 m/s; the agent stands at the origin and the look-ahead is 1 s.
constexpr float kRadius = 0.2f;
constexpr float kTop = 2.7f;
// Straight ahead at top speed for most walking cases; negated or scaled, it also gives the
// neighbours' velocities.
const Vec3 kAlongX(kTop, 0, 0);

// The current and the desired velocity are separate because either can lead to a meeting: an agent
// still moving along +x but asking for -x must take account of a wall behind it.
struct Case {
    std::string name;
    Vec3 velocity;
    Vec3 desired;  // what it asked for in the last step
    bool wantsToStand;
    std::vector<Neighbour> neighbours;
    std::vector<Wall> walls;
    bool matters;
    // Infinity means the path's end sets no limit. The field comes last so that most entries can
    // leave it out.
    float endDistance = std::numeric_limits<float>::infinity();  // to the end of its path
};

// Without a velocity the neighbour stands still.
Neighbour at(float x, float z, Vec3 velocity = Vec3(0)) {
    return {Vec3(x, 0, z), velocity, kRadius};
}
// A wall along z at the given x.
Wall wallAt(float x) {
    // The segment is 10 long and centred on the agent's line, so a walk along x meets its middle,
    // not an end.
    return {Vec3(x, 0, -5), Vec3(x, 0, 5)};
}

class Avoidance : public ::testing::TestWithParam<Case> {};

}  // namespace

// The second argument is the look-ahead in seconds. Walls count for half of it: at 2.7 m/s that is
// 1.35 m, so a wall at 1.3 matters and one at 1.6 does not.
TEST_P(Avoidance, IsSampledOnlyWhereSomethingCanBeMet) {
    const Case& c = GetParam();
    NavSurroundings s;
    s.velocity = c.velocity;
    s.desiredVelocity = c.desired;
    s.radius = kRadius;
    s.maxSpeed = kTop;
    s.wantsToStand = c.wantsToStand;
    s.endDistance = c.endDistance;
    s.neighbours = c.neighbours;
    s.walls = c.walls;
    EXPECT_EQ(avoidanceMatters(s, 1.0f), c.matters);
}

// Neighbours are judged by relative motion. In HeadOn the gap closes at 5.4 m/s and the two
// circles, 0.4 between centres at contact, touch after about 0.4 s. In SideBySideInAPack the
// relative velocity is zero, so they do not meet. A path that ends at or before a wall makes that
// wall irrelevant: with the wall at 1.0, ends at 0.7 and 1.0 give false and 2.0 gives true. The
// names become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Surroundings, Avoidance,
    ::testing::Values(
        // Walls: weighed where the agent runs into them within half the look-ahead (1.35 m
        // at its top speed).
        Case{"AloneInTheOpen", kAlongX, kAlongX, false, {}, {}, false},
        Case{"AWallBeyondReach", kAlongX, kAlongX, false, {}, {wallAt(1.6f)}, false},
        Case{"AWallWithinReach", kAlongX, kAlongX, false, {}, {wallAt(1.3f)}, true},
        Case{"TurningTowardsAWall", kAlongX, Vec3(-kTop, 0, 0), false, {}, {wallAt(-1.0f)}, true},
        Case{"APathEndingAtAWall", kAlongX, kAlongX, false, {}, {wallAt(1.0f)}, false, 1.0f},
        Case{"APathEndingBeforeAWall", kAlongX, kAlongX, false, {}, {wallAt(1.0f)}, false, 0.7f},
        Case{"APathEndingBeyondAWall", kAlongX, kAlongX, false, {}, {wallAt(1.0f)}, true, 2.0f},
        Case{"AWallBehind", kAlongX, kAlongX, false, {}, {wallAt(-0.5f)}, false},
        Case{"CloseAlongAWall",
             kAlongX,
             kAlongX,
             false,
             {},
             {{Vec3(-5, 0, 0.05f), Vec3(5, 0, 0.05f)}},
             false},
        Case{"StandingAgainstAWall", Vec3(0), Vec3(0), true, {}, {wallAt(0.01f)}, true},
        Case{"StandingNearAWall", Vec3(0), Vec3(0), true, {}, {wallAt(0.3f)}, false},
        Case{"SettingOffNearAWall", Vec3(0), Vec3(0), false, {}, {wallAt(1.0f)}, true},
        // Walking neighbours.
        Case{"SideBySideInAPack",
             kAlongX,
             kAlongX,
             false,
             {at(0, 0.8f, kAlongX), at(0.8f, -0.8f, kAlongX)},
             {},
             false},
        Case{"HeadOn", kAlongX, kAlongX, false, {at(2.4f, 0.2f, -kAlongX)}, {}, true},
        Case{"CrossingItsWay",
             kAlongX,
             kAlongX,
             false,
             {at(1.5f, -1.5f, Vec3(0, 0, kTop))},
             {},
             true},
        Case{"CatchingUpWithASlowerOne",
             kAlongX,
             kAlongX,
             false,
             {at(1.5f, 0, kAlongX * 0.3f)},
             {},
             true},
        Case{"OneBehindFallingBack",
             kAlongX,
             kAlongX,
             false,
             {at(-1.0f, 0, kAlongX * 0.5f)},
             {},
             false},
        Case{"TurningTowardsAStandingOne",
             kAlongX,
             Vec3(0, 0, kTop),
             false,
             {at(0, 1.5f)},
             {},
             true},
        Case{"WalkingIntoAnOverlap", kAlongX, kAlongX, false, {at(0, 0.3f)}, {}, true},
        Case{"OverlappingInAPackGoingAsOne",
             kAlongX,
             kAlongX,
             false,
             {at(0, 0.3f, kAlongX)},
             {},
             false},
        Case{"SettingOffBesideANeighbour", Vec3(0), Vec3(0), false, {at(2, 2)}, {}, true},
        // Standing agents.
        Case{"StandingAmongStandingOnes",
             Vec3(0),
             Vec3(0),
             true,
             {at(0.8f, 0), at(0, 0.8f), at(-0.8f, -0.8f)},
             {wallAt(1.6f)},
             false},
        Case{"StandingWhileOneComesAtIt",
             Vec3(0),
             Vec3(0),
             true,
             {at(0.8f, 0), at(-2, 0.1f, kAlongX)},
             {},
             true},
        Case{"StandingWhileOneWalksAway", Vec3(0), Vec3(0), true, {at(1, 0, kAlongX)}, {}, false},
        Case{"BrakingIntoAStandingOne", Vec3(0.6f, 0, 0), Vec3(0), true, {at(0.9f, 0)}, {}, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });
