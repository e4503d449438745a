#include "engine/nav/nav_obstacle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/nav/nav_test_scenes.h"

using namespace engine;
using namespace navtest;

namespace {

// The L's long leg, z in [0, 4], and a box obstacle across its middle line at x = 5.
struct ObstacleScene : ::testing::Test {
    NavScene s;
    NavBakeSettings bake;
    SceneObject* block = nullptr;
    NavObstacle* obstacle = nullptr;

    void SetUp() override {
        bake.agentRadius = 0.3f;
        ASSERT_TRUE(s.nav.bake(lFloor(), bake));
        block = s.rt.createObject("AirWall");
        block->transform().setPosition(Vec3(5, 0, 2));
        obstacle = block->addComponent<NavObstacle>();
        obstacle->center = Vec3(0, 0.5f, 0);
        obstacle->size = Vec3(1, 1, 2);
        s.rt.frame(0.02f);  // fields set after creation are taken up by the next frame
    }
    bool ground(const Vec3& p) { return s.nav.samplePosition(p, 0.05f, kNavAllAreas).has_value(); }
};

}  // namespace

TEST_F(ObstacleScene, BoxCutsItsFootprintGrownByTheAgentRadius) {
    const float r = bake.agentRadius;
    EXPECT_FALSE(ground(Vec3(5, 0, 2)));
    EXPECT_FALSE(ground(Vec3(5 + 0.5f + r - 0.1f, 0, 2)));  // within the grown edge
    EXPECT_TRUE(ground(Vec3(5 + 0.5f + r + 0.15f, 0, 2)));
    EXPECT_TRUE(ground(Vec3(5, 0, 0.6f)));  // the gaps beside it are left
    EXPECT_TRUE(ground(Vec3(5, 0, 3.4f)));

    // The triangulation loses the grown footprint, (1 + 2r) x (2 + 2r).
    NavScene bare;
    ASSERT_TRUE(bare.nav.bake(lFloor(), bake));
    const float cut = bare.nav.triangulation().surfaceArea() - s.nav.triangulation().surfaceArea();
    EXPECT_NEAR(cut, (1 + 2 * r) * (2 + 2 * r), 0.6f);

    // Disabling it gives the ground back at once.
    obstacle->setEnabled(false);
    EXPECT_TRUE(ground(Vec3(5, 0, 2)));
}

TEST_F(ObstacleScene, AgentGoesRoundABoxOnItsStraightPath) {
    NavAgent* agent = s.spawnAgent("Hunter", Vec3(1, 0, 2));
    ASSERT_TRUE(agent->setDestination(Vec3(9, 0, 2)));
    float widest = 0;
    bool touched = false;
    ASSERT_TRUE(s.runUntil(
        [&] {
            const Vec3 p = agent->transform().position();
            widest = std::max(widest, std::abs(p.z - 2));
            touched |=
                std::abs(p.x - 5) < 0.5f + agent->radius && std::abs(p.z - 2) < 1 + agent->radius;
            return !agent->hasPath() && glm::length(agent->velocity()) < 0.01f;
        },
        8.0f));
    EXPECT_FALSE(touched);
    EXPECT_GT(widest, 1.0f);
    EXPECT_LT(flatDistance(agent->transform().position(), Vec3(9, 0, 2)), 0.1f);
}

TEST_F(ObstacleScene, MovingObstacleIsCutAgainBeyondItsThreshold) {
    obstacle->moveThreshold = 0.5f;
    block->transform().setPosition(Vec3(5.3f, 0, 2));  // under the threshold: the cut stays
    s.rt.frame(0.02f);
    EXPECT_FALSE(ground(Vec3(4.3f, 0, 2)));
    block->transform().setPosition(Vec3(7, 0, 2));  // beyond it: cut where it now is
    s.rt.frame(0.02f);
    EXPECT_TRUE(ground(Vec3(5, 0, 2)));
    EXPECT_FALSE(ground(Vec3(7, 0, 2)));

    // Turned a quarter about y, it lies across the leg the other way: 2 along x, 1 along z.
    block->transform().setRotation(angleAxis(90, kUp));
    s.rt.frame(0.02f);
    EXPECT_FALSE(ground(Vec3(7.9f, 0, 2)));
    EXPECT_TRUE(ground(Vec3(7, 0, 3.2f)));
}

TEST_F(ObstacleScene, CapsuleCutsARoundHoleAndObstaclesSurviveARebake) {
    SceneObject* post = s.rt.createObject("Post");
    post->transform().setPosition(Vec3(2, 0, 8));
    auto* capsule = post->addComponent<NavObstacle>();
    capsule->shape = NavObstacle::Shape::Capsule;
    capsule->radius = 0.5f;
    capsule->height = 2;
    capsule->center = Vec3(0, 1, 0);
    s.rt.frame(0.02f);
    const float reach = capsule->radius + bake.agentRadius;
    EXPECT_FALSE(ground(Vec3(2, 0, 8)));
    EXPECT_FALSE(ground(Vec3(2 + reach * 0.7f, 0, 8 + reach * 0.6f)));
    EXPECT_TRUE(
        ground(Vec3(2 + reach * 0.75f + 0.2f, 0, 8 + reach * 0.75f + 0.2f)));  // off the round edge

    ASSERT_TRUE(s.nav.bake(lFloor(), bake));
    EXPECT_FALSE(ground(Vec3(2, 0, 8)));
    EXPECT_FALSE(ground(Vec3(5, 0, 2)));
}
