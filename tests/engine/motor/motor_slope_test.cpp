/*
 * Checks how a character motor behaves on inclined ground: it must rest without creeping, tell a
 * walkable slope from one that is too steep, and keep contact while walking down a slope or over a
 * ramp. Each run builds a fresh scene, adds the ground, places the character slightly above it and
 * steps until it has settled. The grounding report and the transient position are then sampled
 * after further steps. Expected heights come from tan(angle) times the horizontal distance from
 * the slope's foot.
 */
#include "motor_fixture.h"

using namespace motor_test;

TEST(MotorSlopes, StandStillOnWalkableSlopesWithoutDrifting) {
    for (float degrees : {0.0f, 10.0f, 20.0f, 30.0f, 38.0f, 45.0f}) {
        SCOPED_TRACE(degrees);
        MotorScene scene;
        scene.slope(degrees);
        float y = std::tan(glm::radians(degrees)) * 1.0f;
        CharacterMotor* m = scene.character({0, y + 0.05f, 1});
        scene.steps(10);  // settle
        ASSERT_TRUE(m->groundingStatus().isStableOnGround);
        Vec3 start = m->transientPosition();
        // At 0.02 s a step this is 10 seconds, so even a tiny creep per step would add up past the
        // limit.
        scene.steps(500);
        EXPECT_LT(glm::length(m->transientPosition() - start), 0.001f);
        EXPECT_TRUE(m->groundingStatus().isStableOnGround);
    }
}

TEST(MotorSlopes, StableOnThirtyDegreesUnstableOnSeventy) {
    struct Case {
        float degrees;
        bool stable;
    };
    for (Case c : {Case{30, true}, Case{70, false}}) {
        SCOPED_TRACE(c.degrees);
        MotorScene scene;
        scene.slope(c.degrees);
        // The slope rises from z = 0, so at z = 1 its height is tan(angle): about 0.58 at 30
        // degrees and 2.75 at 70.
        float y = std::tan(glm::radians(c.degrees)) * 1.0f;
        CharacterMotor* m = scene.character({0, y + 0.3f, 1});
        scene.steps(25);
        const CharacterGroundingReport& g = m->groundingStatus();
        EXPECT_TRUE(g.foundAnyGround);
        EXPECT_EQ(g.isStableOnGround, c.stable);
        // The angle between the ground normal and straight up equals the slope's angle. The clamp
        // keeps acos defined when rounding takes y slightly above 1.
        float tilt = glm::degrees(std::acos(glm::clamp(g.groundNormal.y, -1.0f, 1.0f)));
        EXPECT_NEAR(tilt, c.degrees, 1.0f);
        Vec3 before = m->transientPosition();
        scene.steps(10);
        if (c.stable) {
            EXPECT_LT(glm::length(m->transientPosition() - before), 0.001f);
        } else {
            EXPECT_LT(m->transientPosition().y, before.y - 0.05f);  // slides down
            EXPECT_LT(m->transientPosition().z, before.z);
        }
    }
}

TEST(MotorSlopes, StaysGroundedWalkingDownAGentleSlope) {
    // A plateau, a 20 degree slope down towards -z, and the floor at its foot.
    float top = 5 * std::tan(glm::radians(20.0f));
    for (float speed : {2.0f, 6.0f, 12.0f}) {
        SCOPED_TRACE(speed);
        MotorScene scene;
        scene.floor(0);
        scene.slope(20, 0, 10.6f);
        // The box spans z = 5 to 15, so its top edge meets the slope where that has risen to 5 *
        // tan(20), about 1.82.
        scene.box("Plateau", {0, top / 2, 10}, {20, top, 10});
        CharacterMotor* m = scene.character({0, top + 0.02f, 9});
        scene.steps(5);
        scene.controller.walk = {0, 0, -speed};
        int airborne = 0;
        int count = 0;
        // The count bounds the loop if the character gets stuck; at speed 2 the 10 units take
        // about 250 steps.
        while (m->transientPosition().z > -1 && count < 1000) {
            scene.steps(1);
            ++count;
            if (!m->groundingStatus().isStableOnGround) ++airborne;
        }
        // At speed 12 one step covers 0.24 units, over which the slope drops about 0.09, so the
        // motor has to follow the ground down in every step.
        EXPECT_EQ(airborne, 0);
        EXPECT_NEAR(m->transientPosition().y, 0.0f, 0.02f);
    }
}

TEST(MotorSlopes, WalksOverATriangleMeshTerrain) {
    // A strip of triangles: flat, a 30 degree ramp, a plateau. The object is turned a quarter
    // so that the strip runs along +x in the world.
    float top = 4 * std::tan(glm::radians(30.0f));
    std::vector<Vec3> v{{-3, 0, -6},  {3, 0, -6},  {-3, 0, 0},    {3, 0, 0},
                        {-3, top, 4}, {3, top, 4}, {-3, top, 12}, {3, top, 12}};
    // Each triangle is wound so that its right-hand normal points up, the side the character walks
    // on.
    std::vector<uint32_t> idx{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5, 4, 6, 5, 5, 6, 7};
    MotorScene scene;
    SceneObject* terrain = scene.make("Terrain", {0, 0, 0}, angleAxis(90, kUp));
    terrain->addComponent<MeshCollider>(v, idx);
    CharacterMotor* m = scene.character({-4, 0.02f, 0});
    scene.steps(5);
    scene.controller.walk = {4, 0, 0};
    int airborne = 0;
    float steepest = 0;
    for (int i = 0; i < 125; ++i) {
        scene.steps(1);
        if (!m->groundingStatus().isStableOnGround) ++airborne;
        steepest = std::max(steepest, glm::degrees(std::acos(m->groundingStatus().groundNormal.y)));
        EXPECT_FALSE(scene.insideSomething(*m)) << i;
    }
    EXPECT_EQ(airborne, 0);
    EXPECT_NEAR(steepest, 30.0f, 1.0f);
    EXPECT_GT(m->transientPosition().x, 5.0f);
    EXPECT_NEAR(m->transientPosition().y, top, 0.02f);
}
