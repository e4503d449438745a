/*
 * Plays the catch of a dead body from grab to release in a physics scene, steering the player with
 * the stick as a game would. A helper kills a standing character, the player walks into it, and
 * the tests then follow both bodies' states, the hand joints, the puppet modes and the reports to
 * the user interface. One test ends the drag by releasing the stick, the other by killing the
 * catcher. Both expect the joints emptied and a closing false report.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/puppet/puppet.h"
#include "engine/motor/character_motor.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/joints/character_joint.h"
#include "engine/physics/rigid_body.h"
#include "game/character/player_body.h"
#include "tests/game/states/state_scene.h"

using namespace engine;
using namespace gametest;

namespace {

// A body that died where it stood, turned to the yaw, with a marker and a dead-only object.
Character corpse(StateScene& g, const Vec3& position, float yaw) {
    Character c = g.hunter(position, false);
    c.root->transform().setEulerAngles({0, yaw, 0});
    SceneObject* marker = g.rt.createObject("Marker", &c.root->transform());
    SceneObject* blood = g.rt.createObject("Blood", &c.root->transform());
    // Both objects start hidden, so seeing them later proves that the death switched them on.
    marker->setActive(false);
    blood->setActive(false);
    c.body->UI = {marker};
    c.body->deadStuff = {blood};
    // The character gets one frame of life before it is killed.
    g.frames(1);
    c.body->Death(false, false);
    return c;
}

// Looks at the first entry alone; at() throws on an empty list instead of reading past it.
bool shown(const std::vector<Handle<SceneObject>>& objects) {
    return objects.at(0)->activeSelf();
}

Vec3 hipsOf(const Character& c) {
    return c.puppet->muscleBody("mixamorig:Hips")->position();
}

// A recorded value that is not a boolean comes out as false, so the length still equals the number
// of reports.
std::vector<bool> flags(const GraphInbox& inbox) {
    std::vector<bool> out;
    for (const auto& v : inbox.values) out.push_back(v.asBool().value_or(false));
    return out;
}

}  // namespace

TEST(CatchingStates, ACatchHoldsTheHandsDragsBackwardsAtHalfSpeedAndEndsStandingStill) {
    // Which hand goes to which depends on how the body lies: at yaw 90 the catcher's left joint
    // takes the body's right hand, at 270 left takes left.
    struct Case {
        float yaw;
        bool crossed;
    } cases[] = {{90, true}, {270, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.yaw);
        // A new scene for each case, so the inbox starts empty and the expected reports are the
        // whole list.
        StateScene g;
        Character player = g.player({0, 0.05f, -1.6f});
        Character dead = corpse(g, {0, 0.05f, 0}, k.yaw);
        g.seconds(1.5f);
        // Limp, without its capsule, markers shown.
        EXPECT_EQ(dead.puppet->state(), PuppetState::Dead);
        EXPECT_FALSE(dead.body->myCollider->enabled());
        EXPECT_TRUE(shown(dead.body->UI));
        EXPECT_TRUE(shown(dead.body->deadStuff));

        g.steer(0, 1);
        // runUntil gives -1 on a timeout, so any result from 0 up means the catch happened.
        ASSERT_GE(g.runUntil([&] { return player.body->Catching; }, 3), 0);
        EXPECT_EQ(player.body->CurrentState(), PlayerType::Catching);
        EXPECT_EQ(dead.body->CurrentState(), PlayerType::Dragging);
        RigidBody* left = player.body->leftJoint->connectedBody();
        RigidBody* right = player.body->rightJoint->connectedBody();
        EXPECT_EQ(left, k.crossed ? dead.body->rightHand.get() : dead.body->leftHand.get());
        EXPECT_EQ(right, k.crossed ? dead.body->leftHand.get() : dead.body->rightHand.get());
        EXPECT_FLOAT_EQ(player.body->speed, player.body->speedNormal * 0.5f);
        EXPECT_EQ(player.puppet->mode(), PuppetMode::Disabled);
        EXPECT_EQ(flags(*g.ui), std::vector<bool>{true});
        EXPECT_FALSE(shown(dead.body->UI));
        EXPECT_FALSE(shown(dead.body->deadStuff));

        // Pull it away: the catcher walks backwards at half speed and the body follows.
        g.steer(0, -1);
        // Time to get up to speed and take up the slack before measuring starts.
        g.seconds(0.8f);
        const Vec3 from = player.bodyObject->transform().position();
        const Vec3 bodyFrom = hipsOf(dead);
        g.seconds(1.0f);
        const Vec3 walked = player.bodyObject->transform().position() - from;
        // Measured over one second, so the distance is the speed: a speedNormal of 2 would have to
        // give 1 unit, within 0.15.
        EXPECT_NEAR(glm::length(walked), player.body->speedNormal * 0.5f, 0.15f);
        // A dot product below -0.9 keeps the walk within about 26 degrees of straight backwards.
        EXPECT_LT(glm::dot(glm::normalize(walked), player.bodyObject->transform().forward()),
                  -0.9f);
        EXPECT_LT(player.animator->getFloat("Idle"), -0.5f);
        EXPECT_LT(hipsOf(dead).z - bodyFrom.z, -0.8f);
        // Its hand is in the catcher's, give or take the stretch of a heavy pull.
        Transform* handBone = &player.body->leftJoint->transform();
        EXPECT_LT(glm::distance(handBone->position(), left->position()), 0.25f);

        // Let go of the stick: the catcher stands, lets go and is alive again.
        g.steer(0, 0);
        ASSERT_GE(g.runUntil([&] { return !player.body->Catching; }, 1.5f), 0);
        // Taken right at the release, as the reference for how far the body is pushed afterwards.
        const Vec3 droppedAt = hipsOf(dead);
        EXPECT_EQ(player.body->CurrentState(), PlayerType::Alive);
        EXPECT_EQ(dead.body->CurrentState(), PlayerType::Dead);
        EXPECT_TRUE(shown(dead.body->UI));
        EXPECT_EQ(player.body->leftJoint->connectedBody(), nullptr);
        EXPECT_EQ(player.body->rightJoint->connectedBody(), nullptr);
        EXPECT_FLOAT_EQ(player.body->speed, player.body->speedNormal);
        EXPECT_EQ(player.puppet->mode(), PuppetMode::Kinematic);
        EXPECT_EQ(flags(*g.ui), (std::vector<bool>{true, false}));
        // The body just let go of stays taken for a second.
        EXPECT_EQ(player.body->catchBody.get(), dead.body);
        // The two waits bracket the second: still taken after 0.9, free after 1.05.
        g.seconds(0.9f);
        EXPECT_EQ(player.body->catchBody.get(), dead.body);
        g.seconds(0.15f);
        EXPECT_FALSE(player.body->catchBody);
        // The catcher's own limbs came back beside the body without throwing it.
        EXPECT_LT(glm::distance(hipsOf(dead), droppedAt), 0.5f);
    }
}

TEST(CatchingStates, ACatcherThatDiesDropsTheBody) {
    StateScene g;
    Character player = g.player({0, 0.05f, -1.6f});
    Character dead = corpse(g, {0, 0.05f, 0}, 270);
    SceneObject* spikes = g.rt.createObject("Spikes");
    // The tag marks the box as deadly; it stands behind the catcher, on the path it backs along
    // while dragging.
    spikes->setTag("Kill");
    spikes->transform().setPosition({0, 0.5f, -4});
    spikes->addComponent<BoxCollider>(Vec3(4, 1, 0.4f));
    // The body falls and settles before the player sets off.
    g.seconds(1.5f);

    g.steer(0, 1);
    ASSERT_GE(g.runUntil([&] { return player.body->Catching; }, 3), 0);
    g.steer(0, -1);  // backwards into the spikes
    ASSERT_GE(g.runUntil([&] { return player.body->CurrentState() == PlayerType::Dead; }, 4), 0);
    EXPECT_FALSE(player.body->Catching);
    EXPECT_EQ(dead.body->CurrentState(), PlayerType::Dead);
    EXPECT_EQ(player.body->leftJoint->connectedBody(), nullptr);
    // Dying reports the end of the catch just as letting go does: one true, then one false.
    EXPECT_EQ(flags(*g.ui), (std::vector<bool>{true, false}));
    // Both lie limp now.
    EXPECT_EQ(player.puppet->state(), PuppetState::Dead);
    // A plain release leaves the puppet Kinematic; death must leave it Active instead.
    EXPECT_EQ(player.puppet->mode(), PuppetMode::Active);
}
