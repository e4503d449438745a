/*
 * Builds the stage for the character state tests and drives it frame by frame. The constructor
 * lays the floor, the two recording inboxes, the game manager and the stick; tests then add
 * characters, bake navigation if hunters must walk, and alternate between steering and running
 * frames.
 */
#include "tests/game/states/state_scene.h"

#include "engine/input/on_screen_joystick.h"
#include "engine/motor/character_motor.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layers.h"
#include "game/character/player_body.h"
#include "game/flow/game_manager.h"
#include "game/movement/easy_character_controller.h"
#include "game/movement/easy_character_move.h"

using namespace engine;

namespace gametest {

StateScene::StateScene() {
    floor();
    ui = inbox("UI", "Catching", 1);
    setVariable("UI", &ui->object());
    gameEnd = inbox("UIMapNew", "GameEnd", 1);
    manager = rt.createObject("GameManager")->addComponent<GameManager>();
    manager->EditorCheck();
    SceneObject* stickObject = rt.createObject("Joystick");
    stick = stickObject->addComponent<OnScreenJoystick>();
    // Instance() is dereferenced unchecked, so the controller must exist by now.
    EasyCharacterController::Instance()->joystick = stick;
}

Character StateScene::player(const Vec3& position, float yaw) {
    Character c = AssembleCharacter(rt, position);
    c.root->transform().setEulerAngles({0, yaw, 0});
    return c;
}

Character StateScene::hunter(const Vec3& position, bool withAgent) {
    CharacterOptions options;
    options.npc = true;
    options.agent = withAgent;
    return AssembleCharacter(rt, position, options);
}

void StateScene::bakeNavigation() {
    NavBakeSettings settings;
    settings.agentRadius = 0.2f;
    settings.agentHeight = 1.0f;
    rt.system<NavWorld>().bakeScene(settings, layerBit(0));
}

void StateScene::steer(float right, float forward) {
    stick->setRawInput({right, forward});
}

// The condition is tested before each frame, so one that already holds returns 0 without running
// any. The small margin absorbs rounding in the summed time. With frames of 0.02 and a limit of
// 0.1 a sixth frame still runs, so 0.12 can come back.
float StateScene::runUntil(const std::function<bool()>& condition, float maxSeconds) {
    float t = 0;
    while (t < maxSeconds + 1e-4f) {
        if (condition()) return t;
        frames(1);
        t += kFrame;
    }
    return condition() ? t : -1;
}

float flatDistance(const Vec3& a, const Vec3& b) {
    // Heights are dropped: (0, 5, 0) and (3, 0, 4) are 5 apart.
    return glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z));
}

}  // namespace gametest
