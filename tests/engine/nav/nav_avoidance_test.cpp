#include "engine/nav/nav_avoidance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math.h"

using namespace engine;

namespace {

using Neighbour = NavSurroundings::Neighbour;
using Wall = NavSurroundings::Wall;

struct Case {
    std::string name;
    Vec3 velocity;
    float maxSpeed;
    bool wantsToStand;
    std::vector<Neighbour> neighbours;
    std::vector<Wall> walls;
    bool matters;
};

const Vec3 kWalking(2.7f, 0, 0);
// A wall along z at the given x.
Wall wallAt(float x) {
    return {Vec3(x, 0, -5), Vec3(x, 0, 5)};
}

class Avoidance : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(Avoidance, SamplesOnlyWhereSomethingCanBeMet) {
    const Case& c = GetParam();
    NavSurroundings s;
    s.position = Vec3(0);
    s.velocity = c.velocity;
    s.maxSpeed = c.maxSpeed;
    s.wantsToStand = c.wantsToStand;
    s.neighbours = c.neighbours;
    s.walls = c.walls;
    EXPECT_EQ(avoidanceMatters(s, 1.0f), c.matters);
}

INSTANTIATE_TEST_SUITE_P(
    Surroundings, Avoidance,
    ::testing::Values(
        Case{"AloneInTheOpen", kWalking, 2.7f, false, {}, {}, false},
        Case{"AloneWithAWallBeyondReach", kWalking, 2.7f, false, {}, {wallAt(3.5f)}, false},
        Case{"AloneWithAWallWithinReach", kWalking, 2.7f, false, {}, {wallAt(2.5f)}, true},
        Case{"AWallBehindCountsToo", kWalking, 2.7f, false, {}, {wallAt(-1.0f)}, true},
        Case{"WalkingWithANeighbour", kWalking, 2.7f, false, {{Vec3(2, 0, 0), Vec3(0)}}, {}, true},
        Case{"StandingAmongStandingNeighbours",
             Vec3(0),
             2.7f,
             true,
             {{Vec3(0.8f, 0, 0), Vec3(0)}, {Vec3(0, 0, 0.8f), Vec3(0)}},
             {wallAt(1.6f)},
             false},
        Case{"StandingWhileANeighbourWalksBy",
             Vec3(0),
             2.7f,
             true,
             {{Vec3(0.8f, 0, 0), Vec3(0)}, {Vec3(-2, 0, 1), kWalking}},
             {},
             true},
        Case{"StandingButAboutToSetOff",
             Vec3(0),
             2.7f,
             false,
             {{Vec3(0.8f, 0, 0), Vec3(0)}},
             {},
             true},
        Case{"StillBrakingAmongNeighbours",
             Vec3(0.3f, 0, 0),
             2.7f,
             true,
             {{Vec3(0.8f, 0, 0), Vec3(0)}},
             {},
             true},
        Case{"StandingAgainstAWall",
             Vec3(0),
             2.7f,
             true,
             {{Vec3(0.8f, 0, 0), Vec3(0)}},
             {wallAt(0.01f)},
             true},
        Case{"StoppedAloneNearAWall", Vec3(0), 0.0f, true, {}, {wallAt(0.5f)}, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });
