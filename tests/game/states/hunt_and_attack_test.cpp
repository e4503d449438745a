#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "game/character/player_body.h"
#include "game/character/states/player_state_alive.h"
#include "game/movement/easy_character_controller.h"
#include "game/movement/easy_character_move.h"
#include "tests/game/states/state_scene.h"
#include "toolkit/state/animator_state_listener.h"

using namespace engine;
using namespace gametest;

namespace {

PlayerStateAlive* aliveState(const Character& c) {
    return dynamic_cast<PlayerStateAlive*>(c.body->StateOf(PlayerType::Alive));
}

Vec3 at(const Character& c) {
    return c.bodyObject->transform().position();
}

EasyCharacterController* driver() {
    return EasyCharacterController::Instance();
}

// These scenes are about the hunter: one not tagged "Character" cannot be bashed by a player
// it comes close to.
Character unbashableHunter(StateScene& g, const Vec3& position) {
    Character c = g.hunter(position);
    c.bodyObject->setTag("Hunter");
    return c;
}

}  // namespace

TEST(HunterStates, AHunterChasesOnlyWhatItSeesWithinThreeUnits) {
    struct Case {
        float start;  // the hunter's distance from the player
        bool chases;
    } cases[] = {{3.4f, false}, {4.5f, false}, {2.6f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.start);
        StateScene g;
        Character player = g.player({0, 0.05f, 0});
        Character hunter = unbashableHunter(g, {k.start, 0.05f, 0});
        g.bakeNavigation();
        g.frames(1);
        ASSERT_EQ(driver()->Character(), player.move);

        g.seconds(2.0f);
        EXPECT_EQ(aliveState(hunter)->findTarget, k.chases);
        if (k.chases) {
            EXPECT_EQ(hunter.body->CurrentState(), PlayerType::Attack);
            EXPECT_EQ(hunter.body->lookAt.get(), &player.bodyObject->transform());
        } else {
            EXPECT_EQ(hunter.body->CurrentState(), PlayerType::Alive);
            EXPECT_LT(flatDistance(at(hunter), {k.start, 0, 0}), 0.05f);  // never moved
            EXPECT_EQ(driver()->Character(), player.move);
        }
    }
}

TEST(HunterStates, AHunterAttacksWithinReachAndTheLevelIsLostAsTheBlowLands) {
    StateScene g;
    Character player = g.player({0, 0.05f, 0});
    Character hunter = unbashableHunter(g, {2.5f, 0.05f, 0});
    g.bakeNavigation();
    g.frames(1);

    // The animator's own report of the attack animation starting.
    double attackStarted = -1;
    for (auto* l : hunter.animator->getBehaviours<Tamsel::SingleAnimatorStateListener>()) {
        l->OnStateEnterEvent.add([&](int, std::string name) {
            if (name == "Standing Melee Attack Downward") attackStarted = g.rt.time().time;
        });
    }

    const float reached =
        g.runUntil([&] { return hunter.body->CurrentState() == PlayerType::Attack; }, 3);
    ASSERT_GE(reached, 0);
    // It attacked in the frame after it came within reach (agents move after the frame's
    // hooks), still walking at its speed.
    const float apart = flatDistance(at(hunter), at(player));
    const float step = hunter.body->speedNormal * kFrame;
    EXPECT_LE(apart, 0.8f - step * 0.5f);
    EXPECT_GT(apart, 0.8f - step * 2.5f);
    EXPECT_EQ(driver()->Character(), nullptr);  // the player lost control
    EXPECT_TRUE(hunter.body->agent->isStopped());

    ASSERT_GE(g.runUntil([&] { return player.body->CurrentState() == PlayerType::Dead; }, 3), 0);
    ASSERT_GE(attackStarted, 0);
    EXPECT_NEAR(g.rt.time().time - attackStarted, 0.4, 0.03);
    ASSERT_EQ(g.gameEnd->notes(), 1);
    EXPECT_EQ(g.gameEnd->values[0].asBool(), false);
    EXPECT_EQ(g.ui->notes(), 0);

    // The attacker faces its victim and the animation runs out.
    g.seconds(1.5f);
    Vec3 toVictim = at(player) - at(hunter);
    EXPECT_GT(glm::dot(glm::normalize(toVictim), hunter.bodyObject->transform().forward()), 0.95f);
    EXPECT_FALSE(hunter.body->bashing);
    EXPECT_EQ(hunter.body->CurrentState(), PlayerType::Attack);
    EXPECT_EQ(g.gameEnd->notes(), 1);
}

TEST(HunterStates, WhileNothingIsSteeredHuntersStopLookingButStillStrikeWhatComesClose) {
    StateScene g;
    Character player = g.player({0, 0.05f, 0});
    Character hunter = unbashableHunter(g, {2.9f, 0.05f, 0});
    g.bakeNavigation();
    g.frames(1);
    ASSERT_GE(g.runUntil([&] { return aliveState(hunter)->findTarget; }, 0.5f), 0);
    const Vec3 firstSight = hunter.body->agent->destination();
    EXPECT_LT(flatDistance(firstSight, at(player)), 0.1f);

    // As when the player kneels: nothing steered past the hunter's next look.
    driver()->Character(nullptr);
    g.seconds(0.3f);
    driver()->Character(player.move);
    g.steer(-1, 0);  // away, still within sight for a while
    g.seconds(2.0f);
    EXPECT_LT(at(player).x, -3.0f);
    EXPECT_LT(flatDistance(hunter.body->agent->destination(), firstSight), 1e-3f);
    EXPECT_LT(flatDistance(at(hunter), firstSight), 0.3f);  // it stopped where it last saw it
    EXPECT_EQ(hunter.body->CurrentState(), PlayerType::Alive);

    // Having once seen the player, it still strikes when the player walks up to it.
    g.steer(1, 0);
    const float struck =
        g.runUntil([&] { return hunter.body->CurrentState() == PlayerType::Attack; }, 3);
    ASSERT_GE(struck, 0);
    EXPECT_LE(flatDistance(at(hunter), at(player)), 0.8f);
}
