// The on-screen stick and the input components drivers point at, as scene files write them.
#include "engine/assets/registrar.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/input/player_input.h"
#include "engine/input/third_person_input.h"

namespace engine {
namespace {

const auto kJoystick = Registrar<OnScreenJoystick>("OnScreenJoystick")
                           .field("handleRange", &OnScreenJoystick::handleRange)
                           .field("deadZone", &OnScreenJoystick::deadZone);
const auto kPlayerInput =
    Registrar<PlayerInput>("PlayerInput")
        .field("neverAutoSwitchControlSchemes", &PlayerInput::neverAutoSwitchControlSchemes)
        .field("currentControlScheme", &PlayerInput::currentControlScheme);
const auto kThirdPerson = Registrar<ThirdPersonInput>("ThirdPersonInput");

}  // namespace
}  // namespace engine
