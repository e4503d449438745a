/*
 * Plays one player's loss and rebirth from end to end. The controller builds a first character off
 * the floor; its fall raises the BornNewPlayer event on the controller's graph, and the graph
 * calls the controller's own operation to build a second one on the floor. Steering and the camera
 * rig are checked against whichever character is current, the announced head transform against the
 * first. The scene variable names the object whose graph is to answer.
 */
#include "game/character/player_controller.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "game/character/player_body.h"
#include "game/game_fixture.h"
#include "game/movement/easy_character_controller.h"
#include "game/movement/easy_character_move.h"
#include "toolkit/camera/camera_follower_center.h"
#include "toolkit/flow/event_manager.h"

using namespace engine;
using namespace gametest;

// The scene graph on the player controller births the replacement when the player falls out
// of the world, and the camera rig follows whoever is steered, then the floor under it.
TEST(PlayerController, ALostPlayerIsRebornThroughTheControllersGraph) {
    GameScene g;
    // Reaches only a few units from the origin, so x = 40 is well clear of it and [0, 0.05, 0]
    // lies on it.
    BoxCollider* floor = g.floor({0, 0, 0}, {6, 1, 6});
    auto* rig =
        g.rt.createObject("CameraFollowerCenter")->addComponent<Tamsel::CameraFollowerCenter>();
    SceneObject* controllerObject = g.rt.createObject("PlayerController");
    auto* controller = controllerObject->addComponent<PlayerController>();
    controller->body = CharacterTemplate(g.rt);
    controller->followerCenter = rig;
    // The event's trigger leads straight into the operation, with the position as its default
    // input.
    g.graph(*controllerObject, R"({"nodes": [
        {"id": "on", "type": "OnCustomEvent", "defaults": {"name": "BornNewPlayer"}},
        {"id": "born", "type": "CallOperation", "settings": {"operation": "PlayerController.BornNewPlayer"},
         "defaults": {"position": [0, 0.05, 0]}}],
      "connections": [{"from": "on.trigger", "to": "born.enter"}]})");
    g.setVariable("PlayerController", controllerObject);
    Transform* announced = nullptr;
    Tamsel::EventManager::PlayerInfo.add([&](Transform* t) { announced = t; }, controller);
    g.frames(1);

    controller->GameBuild(false, {40, 0.05f, 0});  // over nothing
    ASSERT_EQ(controllerObject->transform().childCount(), 1);
    Transform* firstRoot = controllerObject->transform().child(0);
    auto* driver = EasyCharacterController::Instance();
    ASSERT_NE(driver->Character(), nullptr);
    EXPECT_TRUE(driver->Character()->transform().isChildOf(firstRoot));
    ASSERT_NE(announced, nullptr);
    EXPECT_EQ(announced->name(), "mixamorig:HeadTop_End");
    EXPECT_TRUE(announced->isChildOf(firstRoot));
    EXPECT_EQ(rig->PlayerTransform(), &driver->Character()->transform());

    g.seconds(1.5f);
    EXPECT_FALSE(firstRoot->object().activeSelf());
    // The first character is hidden, not destroyed, so it keeps index 0 and the new one is child
    // 1.
    ASSERT_EQ(controllerObject->transform().childCount(), 2);
    Transform* second = controllerObject->transform().child(1);
    ASSERT_NE(driver->Character(), nullptr);
    EXPECT_TRUE(driver->Character()->transform().isChildOf(second));
    EXPECT_EQ(rig->PlayerTransform(), &driver->Character()->transform());
    // Standing on it, the player pulls the camera's centre onto the floor piece.
    EXPECT_EQ(rig->Center(), &floor->transform());
    EXPECT_TRUE(g.problems().empty());
}
