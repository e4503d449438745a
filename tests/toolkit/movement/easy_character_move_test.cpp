/*
 * Drives the movement controller on a motor in steps of 0.02 s and checks the velocity, facing,
 * contacts and reports that result. An input set with SetInputs stays in force until the next one,
 * so a test sets it once and then runs many steps. Tests on a floor first run a step or more so
 * that the character can settle. They use GameMove; just the end of the jump test adds the
 * toolkit's own class, which does not jump.
 */
#include <cmath>

#include "toolkit/movement/movement_fixture.h"

using namespace movement_test;

namespace {
// The game's defaults, through the same implementation.
struct GameMove : Tamsel::EasyCharacterMoveBase {
    GameMove() : EasyCharacterMoveBase(Tamsel::EasyCharacterMoveDefaults{}) {}
};
}  // namespace

TEST(EasyCharacterMove, ZeroInputKeepsTheFacingAndDecaysAtTheSharpness) {
    MovementScene s;
    s.floor();
    MoveProbe* probe = nullptr;
    auto* m = s.character<GameMove>({0, 0, 0}, &probe);
    m->OrientationMethod = Tamsel::OrientationMethod::TowardsMovement;
    s.steps(2);
    m->SetInputs(stick(1, 0));
    s.steps(100);
    Vec3 facing = m->transform().forward();
    EXPECT_GT(facing.x, 0.99f);
    float v0 = planarSpeed(m->Motor->velocity());
    EXPECT_NEAR(v0, m->MaxStableMoveSpeed, 0.05f);
    m->SetInputs(stick(0, 0));
    s.steps(1);
    float v1 = planarSpeed(m->Motor->velocity());
    // Without input the speed falls off exponentially: one step of 0.02 s multiplies it by
    // exp(-sharpness * 0.02). A sharpness of 15, for example, would keep about 74% of it.
    EXPECT_NEAR(v1, v0 * std::exp(-m->StableMovementSharpness * 0.02f), 0.02f);
    s.steps(50);
    EXPECT_LT(planarSpeed(m->Motor->velocity()), 0.01f);
    // A dot product of 0.999 allows a turn of about 2.6 degrees.
    EXPECT_GT(glm::dot(m->transform().forward(), facing), 0.999f);
    // Ground speed is reported as a fraction of the top speed.
    EXPECT_NEAR(probe->groundSpeeds[100], v0 / m->MaxStableMoveSpeed, 0.01f);
}

TEST(EasyCharacterMove, DiagonalInputIsShortenedToFullSpeed) {
    MovementScene s;
    s.floor();
    auto* m = s.character<GameMove>({0, 0, 0});
    s.steps(2);
    m->SetInputs(stick(1, 1));
    s.steps(100);
    EXPECT_NEAR(planarSpeed(m->Motor->velocity()), m->MaxStableMoveSpeed, 0.05f);
    // The raw input (1, 1) has length 1.41 and is cut to 1; otherwise walking diagonally would be
    // 41% faster.
    EXPECT_NEAR(glm::length(m->moveInputVector()), 1.0f, 1e-4f);
}

TEST(EasyCharacterMove, AirControlNeverAddsSpeedBeyondTheCap) {
    struct Case {
        const char* name;
        Vec3 input;          // right, -, forward
        float expectPlanar;  // compared with the cap
        int sign;            // +1 at the cap, -1 below it, 0 the same speed but turned
    };
    for (Case k : {Case{"along", {0, 0, 1}, 0, +1}, Case{"against", {0, 0, -1}, 0, -1},
                   Case{"across", {1, 0, 0}, 0, 0}}) {
        MovementScene s;
        auto* m = s.character<GameMove>({0, 100, 0});  // no floor: in the air
        s.steps(1);
        // With gravity and drag off, air control is the one thing that can change the velocity.
        m->Gravity = Vec3(0);
        m->Drag = 0;
        // Starts exactly at the cap, so that a push along the motion would show at once as a speed
        // above it.
        m->Motor->setVelocity({0, 0, m->MaxAirMoveSpeed});
        m->SetInputs(stick(k.input.x, k.input.z));
        s.steps(10);
        Vec3 v = m->Motor->velocity();
        float planar = planarSpeed(v);
        if (k.sign > 0) {
            EXPECT_NEAR(planar, m->MaxAirMoveSpeed, 0.01f) << k.name;
        }
        if (k.sign < 0) {
            EXPECT_LT(planar, m->MaxAirMoveSpeed - 1) << k.name;
        }
        if (k.sign == 0) {
            EXPECT_LE(planar, m->MaxAirMoveSpeed + 0.05f)
                << k.name;                   // a sideways push only turns it
            EXPECT_GT(v.x, 0.5f) << k.name;  // it steers
        }
    }
}

TEST(EasyCharacterMove, JumpIsTakenOnceAndConsumedUntilGroundIsRegained) {
    MovementScene s;
    s.floor();
    MoveProbe* probe = nullptr;
    auto* m = s.character<GameMove>({0, 0, 0}, &probe);
    s.steps(5);
    auto jump = stick(0, 0);
    jump.JumpDown = true;
    m->SetInputs(jump);
    s.steps(1);
    EXPECT_GT(m->Motor->velocity().y, m->JumpUpSpeed * 0.8f);
    s.steps(5);
    float heightAfter = m->transform().position().y;
    EXPECT_GT(heightAfter, 0.3f);
    // A second jump would lift the upward speed back above 80% of JumpUpSpeed; that it stays below
    // shows that the press did nothing.
    m->SetInputs(jump);  // in the air, consumed: nothing
    s.steps(1);
    EXPECT_LT(m->Motor->velocity().y, m->JumpUpSpeed * 0.8f);
    s.steps(100);  // lands
    EXPECT_GE(probe->landed, 1);
    // Landing has made the jump available again, so the same press works now.
    m->SetInputs(jump);
    s.steps(1);
    EXPECT_GT(m->Motor->velocity().y, m->JumpUpSpeed * 0.8f);

    // The toolkit build ignores the press.
    auto* t = s.character<Tamsel::EasyCharacterMove>({5, 0, 0});
    s.steps(5);
    t->SetInputs(jump);
    s.steps(1);
    EXPECT_LT(t->Motor->velocity().y, 0.5f);
}

TEST(EasyCharacterMove, IgnoredCollidersArePassedThroughAndNeverReported) {
    MovementScene s;
    s.floor();
    BoxCollider* ghostWall = s.wall({0, 1, 2}, {4, 2, 0.2f});
    MoveProbe* probe = nullptr;
    auto* m = s.character<GameMove>({0, 0, 0}, &probe);
    m->IgnoredColliders.push_back(ghostWall);
    s.steps(2);
    m->SetInputs(stick(0, 1));
    s.steps(60);
    // The wall fills z from 1.9 to 2.1, so a character beyond 3 has walked through it.
    EXPECT_GT(m->transform().position().z, 3.0f);
    for (Collider* c : probe->touched) EXPECT_NE(c, ghostWall);
    EXPECT_FALSE(probe->touched.empty());  // the floor is reported
}

TEST(EasyCharacterMove, NoBonusOrientationStillLevelsATiltedCharacter) {
    MovementScene s;
    s.floor();
    auto* m = s.character<GameMove>({0, 0, 0});
    s.steps(1);
    m->Motor->setRotation(quatFromEuler({30, 0, 0}));
    s.steps(60);
    // A tilt of 30 degrees starts with up.y at 0.87; 60 steps, or 1.2 s, must bring it almost to
    // 1.
    EXPECT_GT(m->transform().up().y, 0.999f);
}

TEST(EasyCharacterMove, CameraRotationDefinesForward) {
    MovementScene s;
    s.floor();
    auto* m = s.character<GameMove>({0, 0, 0});
    s.steps(1);
    auto in = stick(0, 1);
    // The yaw of 90 degrees turns stick-forward from +z to +x. The pitch of 20 must drop out, or
    // the vector's x would be 0.94 and not 1.
    in.CameraRotation = quatFromEuler({20, 90, 0});
    m->SetInputs(in);
    // Read without a step in between: SetInputs computes the vector itself.
    EXPECT_NEAR(m->moveInputVector().x, 1.0f, 1e-4f);
    EXPECT_NEAR(m->moveInputVector().z, 0.0f, 1e-4f);
}
