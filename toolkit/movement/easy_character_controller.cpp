/*
 * Feeds joystick input to the current character and handles changing that character. Each input is
 * built relative to the main camera's yaw, passes through the completeInputs hook, and then goes
 * to SetInputs.
 */
#include "toolkit/movement/easy_character_controller.h"

#include "toolkit/flow/event_manager.h"
#include "toolkit/movement/input_driving.h"

namespace Tamsel {

void EasyCharacterDriver::drive(engine::Runtime& rt) {
    if (characterMove && joystick) sendInput(rt, true);
}

void EasyCharacterDriver::sendInput(engine::Runtime& rt, bool joystickOn) {
    float h = 0, v = 0;
    if (joystickOn && joystick) {
        h = joystick->Horizontal();
        v = joystick->Vertical();
    }
    PlayerCharacterInputs inputs = InputDriving::YawRelative(h, v, InputDriving::MainCameraYaw(rt));
    completeInputs(inputs);
    if (EasyCharacterMoveBase* m = characterMove.get()) m->SetInputs(inputs);
}

void EasyCharacterDriver::changeCharacter(engine::Runtime& rt, EasyCharacterMoveBase* value) {
    // Must come before characterMove is replaced, since sendInput writes to whichever character is
    // current.
    if (!value) sendInput(rt, false);  // the old character gets one zero move and stops
    characterMove = value;
    characterChanged(value);
    if (value) EventManager::CameraLookAt.raise(&value->transform());
}

}  // namespace Tamsel
