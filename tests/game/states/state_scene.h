#pragma once
#include <functional>

#include "game/game_fixture.h"

namespace engine {
class OnScreenJoystick;
}
class GameManager;

namespace gametest {

// A level for state scenarios: a floor with a navigation mesh, the input driver with an
// on-screen stick, the user-interface graph (scene variable "UI", records "Catching") and
// the game manager's interface map (records "GameEnd").
class StateScene : public GameScene {
  public:
    StateScene();

    engine::OnScreenJoystick* stick = nullptr;
    GraphInbox* ui = nullptr;
    GraphInbox* gameEnd = nullptr;
    GameManager* manager = nullptr;

    // The player's character, facing the yaw; it is steered once it has started.
    Character player(const engine::Vec3& position, float yaw = 0);
    // A computer-driven character as its template lays it out: the agent walks it, so its
    // motor is off while its capsule stays solid. Without an agent it never hunts.
    Character hunter(const engine::Vec3& position, bool withAgent = true);
    // The ground mesh the hunters walk on (the floor only).
    void bakeNavigation();

    // Pushes the stick; the camera-less driver maps up to +z and right to +x.
    void steer(float right, float forward);
    // Runs frames until the condition holds or the time is up; the time it took, or -1.
    float runUntil(const std::function<bool()>& condition, float maxSeconds);
};

// Ground distance between two points.
float flatDistance(const engine::Vec3& a, const engine::Vec3& b);

}  // namespace gametest
