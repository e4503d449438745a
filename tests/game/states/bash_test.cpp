#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/puppet/puppet.h"
#include "engine/motor/character_motor.h"
#include "game/character/player_body.h"
#include "tests/game/states/state_scene.h"

using namespace engine;
using namespace gametest;

TEST(PlayerBashState, ThePlayerBashesALivingCharacterAndCannotCatchItForASecond) {
    StateScene g;
    Character player = g.player({0, 0.05f, -3});
    // Stands where it is and never hunts: computer-driven, without an agent.
    Character target = g.hunter({0, 0.05f, 0}, false);
    g.frames(1);
    g.seconds(1.0f);  // the player's idle has played through once

    g.steer(0, 1);
    ASSERT_GE(g.runUntil([&] { return player.body->bashing; }, 3), 0);
    EXPECT_EQ(target.body->CurrentState(), PlayerType::Alive);
    EXPECT_FALSE(player.motor->enabled());  // it stops to bash
    const double bashStarted = g.rt.time().time;
    const Vec3 stoppedAt = player.bodyObject->transform().position();
    Vec3 toTarget = target.bodyObject->transform().position() - stoppedAt;
    toTarget.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(toTarget), player.bodyObject->transform().forward()), 0.99f);

    // It dies at the middle of the bash animation, once.
    ASSERT_GE(g.runUntil([&] { return target.body->CurrentState() == PlayerType::Dead; }, 2), 0);
    const AnimatorStateInfo bash = player.animator->getCurrentStateInfo(0);
    EXPECT_TRUE(bash.isName("Bash"));
    EXPECT_GE(bash.normalizedTime, 0.5f);
    EXPECT_LT(bash.normalizedTime, 0.62f);
    EXPECT_GT(g.rt.time().time - bashStarted, 0.35);
    EXPECT_FALSE(player.body->bashing);
    EXPECT_TRUE(player.motor->enabled());
    EXPECT_EQ(player.body->catchBody.get(), target.body);
    EXPECT_FALSE(g.log->contains("already have callback"));
    const double killed = g.rt.time().time;

    // The blow throws the body away from the player, and it falls from the step it died.
    RigidBody* hips = target.puppet->muscleBody("mixamorig:Hips");
    ASSERT_NE(hips, nullptr);
    const Vec3 hipsAtDeath = hips->position();
    g.seconds(0.2f);
    const Vec3 thrown = hips->position() - hipsAtDeath;
    EXPECT_GT(glm::dot(Vec3(thrown.x, 0, thrown.z), glm::normalize(toTarget)), 0.25f);
    EXPECT_LT(thrown.y, -0.05f);

    // Still pushing into the corpse: its limbs are under the player's hips at once, but a
    // catch only takes with a limb that comes in after the second has passed.
    ASSERT_GE(g.runUntil([&] { return player.body->CurrentState() == PlayerType::Catching; }, 3),
              0);
    EXPECT_GE(g.rt.time().time - killed, 1.0 - 1e-3);
    EXPECT_EQ(player.body->catchBody.get(), target.body);
    EXPECT_EQ(target.body->CurrentState(), PlayerType::Dragging);
}
