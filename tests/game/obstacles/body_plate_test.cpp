#include "game/obstacles/body_plate.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "game/character/player_body.h"
#include "tests/game/states/state_scene.h"

using namespace engine;
using namespace gametest;

TEST(BodyPlate, ShowsItsEffectWhileADeadBodyLiesOnItAndNeverForTheLiving) {
    StateScene g;
    SceneObject* plateObject = g.rt.createObject("Plate");
    plateObject->transform().setPosition({0, 0.5f, 0});
    plateObject->addComponent<BoxCollider>(Vec3(2, 1, 2))->setTrigger(true);
    SceneObject* bridge = g.rt.createObject("Bridge");
    bridge->setActive(false);
    auto* plate = plateObject->addComponent<BodyPlate>();
    plate->system = bridge;
    Character player = g.player({-3, 0.05f, 0}, 90);
    Character guard = g.hunter({0.3f, 0.05f, 0.6f}, false);
    g.seconds(1.0f);

    // The player walks across it beside a living guard: nothing.
    g.steer(1, 0);
    g.seconds(2.0f);
    g.steer(0, 0);
    EXPECT_GT(player.bodyObject->transform().position().x, 1.2f);
    EXPECT_FALSE(bridge->activeSelf());

    // The guard dies where it stands and falls onto the plate.
    guard.body->Death(false, false);
    g.seconds(1.5f);
    EXPECT_TRUE(plate->Pressed());
    EXPECT_TRUE(bridge->activeSelf());

    // Caught up, it no longer weighs on the plate; dropped again, it does.
    guard.body->CurrentState(PlayerType::Dragging);
    g.frames(1);
    EXPECT_FALSE(bridge->activeSelf());
    guard.body->CurrentState(PlayerType::Dead);
    g.frames(1);
    EXPECT_TRUE(bridge->activeSelf());
}
