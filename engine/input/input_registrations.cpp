// The on-screen stick as scene files write it.
#include "engine/assets/registrar.h"
#include "engine/input/on_screen_joystick.h"

namespace engine {
namespace {

const auto kJoystick = Registrar<OnScreenJoystick>("OnScreenJoystick")
                           .field("handleRange", &OnScreenJoystick::handleRange)
                           .field("deadZone", &OnScreenJoystick::deadZone);

}  // namespace
}  // namespace engine
