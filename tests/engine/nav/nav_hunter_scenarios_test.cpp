#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/nav/nav_test_scenes.h"

using namespace engine;
using namespace navtest;

namespace {

struct Walker {
    Vec3 from, to;
};

struct Scenario {
    std::string name;
    NavGeometry (*level)();
    std::vector<Walker> hunters;
    float timeLimit;  // seconds
};

// A 10 x 10 room split at z = 5 by a wall with a 1.5 wide door at x in [6, 7.5].
NavGeometry doorway() {
    NavGeometry g;
    addFloor(g, 0, 0, 10, 10);
    addWall(g, 0, 4.85f, 6, 5.15f);
    addWall(g, 7.5f, 4.85f, 10, 5.15f);
    return g;
}

// A U of walls open towards -z, with the hunter inside and its goal behind the U's base.
NavGeometry uTrap() {
    NavGeometry g;
    addFloor(g, 0, 0, 10, 12);
    addWall(g, 2.5f, 7, 7.5f, 7.3f);  // base
    addWall(g, 2.5f, 2, 2.8f, 7);     // arms
    addWall(g, 7.2f, 2, 7.5f, 7);
    return g;
}

// A corridor 2 wide and 12 long between two walls.
NavGeometry corridor() {
    NavGeometry g;
    addFloor(g, 0, 0, 12, 3);
    addWall(g, 0, 0, 12, 0.5f);
    addWall(g, 0, 2.5f, 12, 3);
    return g;
}

class HunterScenario : public ::testing::TestWithParam<Scenario> {};

}  // namespace

TEST_P(HunterScenario, EveryHunterReachesItsGoalInTime) {
    const Scenario& sc = GetParam();
    NavScene s;
    NavBakeSettings bake;
    bake.agentRadius = 0.25f;
    bake.agentHeight = 1.0f;
    ASSERT_TRUE(s.nav.bake(sc.level(), bake));

    // Hunters as the game sets them up: radius 0.2, height 1, turning at 360 degrees a second.
    std::vector<NavAgent*> hunters;
    for (size_t i = 0; i < sc.hunters.size(); ++i) {
        NavAgent* a = s.spawnAgent("Hunter" + std::to_string(i), sc.hunters[i].from, 3.0f, 0.2f);
        a->height = 1.0f;
        a->stoppingDistance = 0.1f;
        ASSERT_TRUE(a->isOnNavMesh());
        ASSERT_TRUE(a->setDestination(sc.hunters[i].to));
        hunters.push_back(a);
    }
    auto arrived = [&](size_t i) {
        return flatDistance(hunters[i]->transform().position(), sc.hunters[i].to) < 0.25f &&
               !hunters[i]->hasPath();
    };
    const bool all = s.runUntil(
        [&] {
            for (size_t i = 0; i < hunters.size(); ++i) {
                if (!arrived(i)) return false;
            }
            return true;
        },
        sc.timeLimit);
    for (size_t i = 0; i < hunters.size(); ++i) {
        const Vec3 p = hunters[i]->transform().position();
        EXPECT_TRUE(arrived(i)) << hunters[i]->object().name() << " stuck at " << p.x << ", "
                                << p.z;
    }
    EXPECT_TRUE(all);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, HunterScenario,
    ::testing::Values(Scenario{"ThroughADoorway", doorway, {{{2, 0, 2}, {2, 0, 8}}}, 8.0f},
                      Scenario{"OutOfAUTrap", uTrap, {{{5, 0, 5}, {5, 0, 10}}}, 10.0f},
                      Scenario{"HeadOnInACorridor",
                               corridor,
                               {{{1, 0, 1.5f}, {11, 0, 1.5f}}, {{11, 0, 1.5f}, {1, 0, 1.5f}}},
                               10.0f},
                      Scenario{
                          "ThreeThroughOneDoor",
                          doorway,
                          {{{1, 0, 1}, {3, 0, 9}}, {{3, 0, 1}, {5, 0, 9}}, {{8, 0, 8}, {2, 0, 2}}},
                          12.0f}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });
