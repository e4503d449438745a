#include <gtest/gtest.h>

#include "engine/anim/ik/full_body_ik.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/character/bomb.h"
#include "game/character/player_body.h"
#include "game/character/player_pose.h"
#include "tests/game/states/state_scene.h"

using namespace engine;
using namespace gametest;

namespace {

// A tool in the character's right hand, as a level graph hands it over: its collider off
// while held, in the body's held things.
SceneObject* handOver(StateScene& g, Character& c, const char* name, bool bomb) {
    Transform* hand = findHumanBone(c.bodyObject->transform(), HumanBone::RightHand);
    SceneObject* tool = g.rt.createObject(name, hand);
    tool->transform().setLocalPosition({0, 0, 0.1f});
    if (bomb) {
        tool->addComponent<SphereCollider>(0.15f);
        tool->addComponent<RigidBody>();
        tool->addComponent<Bomb>()->Hold();
    } else {
        tool->addComponent<BoxCollider>(Vec3(0.1f, 0.1f, 0.5f))->setEnabled(false);
    }
    c.body->throwStuff.push_back(tool);
    return tool;
}

// Lying on the floor as a free body.
void expectLoose(SceneObject* tool) {
    EXPECT_EQ(tool->transform().parent(), nullptr);
    auto* rb = tool->getComponent<RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(tool->getComponent<Collider>()->enabled());
    EXPECT_LT(tool->transform().position().y, 0.35f);
}

std::vector<bool> flags(const GraphInbox& inbox) {
    std::vector<bool> out;
    for (const auto& v : inbox.values) out.push_back(v.asBool().value_or(false));
    return out;
}

}  // namespace

TEST(HammerAndBombStates, TakingTheHammerDropsTheBombAndOneBashPutsTheHammerDown) {
    StateScene g;
    Character player = g.player({0, 0.05f, -3});
    Character target = g.hunter({0, 0.05f, 0}, false);
    g.frames(1);
    g.seconds(1.0f);

    // Holding a bomb up: both hands on the hold-up targets.
    player.body->CurrentState(PlayerType::HoldBomb);
    SceneObject* bomb = handOver(g, player, "Bomb", true);
    FullBodyIk* ik = player.body->bodyIK.get();
    EXPECT_TRUE(ik->enabled());
    EXPECT_EQ(ik->leftHand().targetTransform(), player.body->pose->holdUp[0].get());
    g.seconds(0.3f);
    EXPECT_EQ(bomb->transform().parent(),
              findHumanBone(player.bodyObject->transform(), HumanBone::RightHand));

    // The hammer instead: the bomb falls and the user interface treats it as a catch.
    player.body->CurrentState(PlayerType::HoldHammer);
    SceneObject* hammer = handOver(g, player, "Hammer", false);
    player.body->StartStateRoutine(PlayerType::HoldHammer);
    EXPECT_FALSE(ik->enabled());
    EXPECT_EQ(ik->leftHand().targetTransform(), player.body->pose->drag[0].get());
    EXPECT_EQ(flags(*g.ui), std::vector<bool>{true});
    g.seconds(1.0f);
    expectLoose(bomb);

    // Walk into the living character: one bash kills it and the hammer is put down.
    g.steer(0, 1);
    ASSERT_GE(g.runUntil([&] { return target.body->CurrentState() == PlayerType::Dead; }, 4), 0);
    EXPECT_EQ(player.body->CurrentState(), PlayerType::Alive);
    EXPECT_FALSE(player.body->bashing);
    EXPECT_EQ(player.body->catchBody.get(), target.body);
    EXPECT_EQ(flags(*g.ui), (std::vector<bool>{true, false}));
    EXPECT_TRUE(player.body->throwStuff.empty());
    g.steer(0, 0);
    g.seconds(0.9f);
    EXPECT_EQ(player.body->catchBody.get(), target.body);  // not to be caught yet
    EXPECT_EQ(player.body->CurrentState(), PlayerType::Alive);
    expectLoose(hammer);
}

TEST(HammerAndBombStates, AHolderThatStandsFullyStillPutsTheHammerDown) {
    StateScene g;
    Character player = g.player({0, 0.05f, 0});
    g.seconds(1.0f);  // settled on the floor
    player.body->CurrentState(PlayerType::HoldHammer);
    SceneObject* hammer = handOver(g, player, "Hammer", false);
    player.body->StartStateRoutine(PlayerType::HoldHammer);

    // Not moved at all since taking it: it keeps the hammer.
    g.seconds(1.6f);
    EXPECT_EQ(player.body->CurrentState(), PlayerType::HoldHammer);
    g.steer(1, 0);
    g.seconds(1.0f);
    EXPECT_EQ(player.body->CurrentState(), PlayerType::HoldHammer);

    g.steer(0, 0);
    ASSERT_GE(g.runUntil([&] { return player.body->CurrentState() == PlayerType::Alive; }, 1.5f),
              0);
    g.seconds(1.0f);
    expectLoose(hammer);
    EXPECT_EQ(flags(*g.ui), (std::vector<bool>{true, false}));
}
