/*
 * Checks walking on flat ground with obstacles: plain travel, steps, a wall and ledges. A test
 * sets the controller's walk velocity, advances the scene in fixed steps and compares position and
 * grounding with simple distance arithmetic. Tests that need one setup use the fixture's own
 * scene, while the tables of cases build a new scene per case so that nothing carries over.
 */
#include "motor_fixture.h"

using namespace motor_test;

TEST_F(MotorTest, WalksAlongAFloor) {
    floor();
    CharacterMotor* m = character({0, 0, 0});
    controller.walk = {0, 0, 5};
    int groundedSteps = 0;
    for (int i = 0; i < 50; ++i) {
        steps(1);
        // The first step is left out of the count, so 50 steps must give 49 grounded ones.
        if (i > 0 && m->groundingStatus().isStableOnGround) ++groundedSteps;
        EXPECT_NEAR(m->transientPosition().y, 0.0f, 0.02f) << "step " << i;
    }
    EXPECT_EQ(groundedSteps, 49);
    EXPECT_NEAR(m->transientPosition().z, 5.0f, 0.15f);
    EXPECT_NEAR(m->transientPosition().x, 0.0f, 1e-4f);
}

TEST(MotorSteps, ClimbsStepsUpToItsStepHeight) {
    // Default step height 0.5.
    struct Case {
        float height;
        float speed;
        bool climbs;
    };
    for (Case c : {Case{0.1f, 3, true}, Case{0.3f, 3, true}, Case{0.3f, 0.5f, true},
                   Case{0.3f, 12, true}, Case{0.45f, 3, true}, Case{0.6f, 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.height << " at " << c.speed);
        MotorScene scene;
        scene.floor();
        scene.box("Step", {0, c.height / 2, 7}, {4, c.height, 10});  // from z = 2 on
        CharacterMotor* m = scene.character({0, 0, 1});
        scene.controller.walk = {0, 0, c.speed};
        // Enough steps to walk 3 units, plus 20 spare. Speed 3 gives about 70 steps, or 4.2 units,
        // and speed 0.5 about 320, or 3.2 units; from z = 1 both pass the 3.5 checked below.
        scene.steps(static_cast<int>(3.0f / (c.speed * kStep)) + 20);
        if (c.climbs) {
            EXPECT_NEAR(m->transientPosition().y, c.height, 0.012f);
            EXPECT_GT(m->transientPosition().z, 3.5f);
            EXPECT_TRUE(m->groundingStatus().isStableOnGround);
        } else {
            EXPECT_NEAR(m->transientPosition().y, 0.0f, 0.011f);
            // A blocked capsule has its centre at least one radius before the step's face at z =
            // 2, give or take the small tolerance.
            EXPECT_LT(m->transientPosition().z, 2 - m->capsuleRadius() + 0.001f);
        }
    }
}

TEST_F(MotorTest, StopsAtAWallAndSlidesAlongIt) {
    floor();
    box("Wall", {0, 1.5f, 2.25f}, {20, 3, 0.5f});  // face at z = 2
    CharacterMotor* m = character({0, 0, 0});
    controller.walk = {0, 0, 5};
    steps(50);
    EXPECT_NEAR(m->transientPosition().z, 1.5f, 0.02f);
    // The centre may come close to one radius (0.5) from the face but must stay short of it, so
    // the capsule keeps a small gap.
    EXPECT_LT(m->transientPosition().z, 1.5f);
    EXPECT_NEAR(m->transientPosition().y, 0.0f, 0.01f);

    controller.walk = glm::normalize(Vec3{1, 0, 1}) * 5.0f;
    float x0 = m->transientPosition().x;
    steps(50);
    // Only the part of the velocity along the wall survives: 5 * sqrt(0.5), about 3.54 units in
    // the one second of 50 steps.
    EXPECT_NEAR(m->transientPosition().x - x0, 5.0f * std::sqrt(0.5f), 0.15f);
    EXPECT_NEAR(m->transientPosition().z, 1.5f, 0.02f);
}

TEST(MotorLedges, WalksDownSmallDropsAndFallsOffHighOnes) {
    struct Case {
        float height;
        bool staysGrounded;
    };
    for (Case c : {Case{0.3f, true}, Case{1.5f, false}}) {
        SCOPED_TRACE(c.height);
        MotorScene scene;
        scene.floor(0);
        scene.box("Ledge", {0, c.height / 2, -2}, {6, c.height, 6});  // edge at z = 1
        CharacterMotor* m = scene.character({0, c.height + 0.02f, 0});
        scene.steps(5);
        scene.controller.walk = {0, 0, 3};
        int airborne = 0;
        bool sawLedge = false;
        for (int i = 0; i < 75; ++i) {
            scene.steps(1);
            const CharacterGroundingReport& g = m->groundingStatus();
            if (!g.isStableOnGround) ++airborne;
            // Stable ground with snapping prevented marks the steps where the capsule still rests
            // on the edge although its centre is past it. The inner normal must then be that of
            // the ledge's flat top.
            if (g.isStableOnGround && g.snappingPrevented) {
                sawLedge = true;
                EXPECT_NEAR(g.innerGroundNormal.y, 1.0f, 1e-3f);
                EXPECT_GT(m->transientPosition().z, 1.0f);  // hanging over the edge
            }
        }
        EXPECT_TRUE(sawLedge);
        // Checks both directions: the 0.3 drop allows no airborne step, and the 1.5 drop must show
        // at least one. Either way the character ends on the floor.
        EXPECT_EQ(airborne == 0, c.staysGrounded);
        EXPECT_NEAR(m->transientPosition().y, 0.0f, 0.011f);
        EXPECT_TRUE(m->groundingStatus().isStableOnGround);
        EXPECT_GT(m->transientPosition().z, 2.5f);
    }
}
