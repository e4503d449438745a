/*
 * Reads the joystick and keyboard on each physics step and passes them to one of two kinds of
 * receiver, chosen by type. Easy builds a camera-relative record for a movement controller;
 * ThirdPerson writes straight into a third-person input component. SetTarget and Jump serve the
 * third-person receiver only.
 */
#include "toolkit/movement/player_character_input_manager.h"

#include "engine/input/input_system.h"
#include "toolkit/movement/input_driving.h"

namespace Tamsel {

void PlayerCharacterInputManager::SetTarget(engine::Transform& t) {
    engine::ThirdPersonInput* found = t.object().getComponent<engine::ThirdPersonInput>();
    // The object itself comes first and its children are the fallback. If neither has the
    // component, target becomes empty, and Jump and the ThirdPerson case then do nothing.
    if (!found) found = t.object().getComponentInChildren<engine::ThirdPersonInput>();
    target = found;
}

void PlayerCharacterInputManager::Jump() {
    if (target) target->jump = true;
}

void PlayerCharacterInputManager::onPhysicsStep() {
    // Pausing writes nothing at all, not even a zero movement.
    if (Pause) return;
    auto& keys = runtime().system<engine::InputSystem>();
    switch (type) {
        case PlayerCharacterInputSystemType::Empty:
            break;
        case PlayerCharacterInputSystemType::Easy: {
            // Without a joystick this case skips the keys as well, since everything travels in one
            // record.
            if (!targetMove || !joystick) break;
            engine::Vec2 axes = joystick->Direction();
            if (Normalized) axes = InputDriving::Normalize(axes);
            PlayerCharacterInputs in =
                InputDriving::YawRelative(axes.x, axes.y, InputDriving::MainCameraYaw(runtime()));
            in.MoveForwardBack = MoveForwardBack;
            in.JumpDown = keys.pressedThisStep(engine::Key::Space);
            in.CrouchDown = keys.pressedThisStep(engine::Key::C);
            in.CrouchUp = keys.releasedThisStep(engine::Key::C);
            targetMove->SetInputs(in);
            break;
        }
        case PlayerCharacterInputSystemType::ThirdPerson: {
            engine::ThirdPersonInput* t = target.get();
            if (!t) break;
            // Handled before the joystick check, so the space key works without a joystick.
            if (keys.pressedThisStep(engine::Key::Space)) t->jump = true;
            if (joystick) {
                engine::Vec2 axes = joystick->Direction();
                if (Normalized) axes = InputDriving::Normalize(axes);
                // The axes go over unrotated, unlike in the Easy case, where the camera's yaw is
                // applied first.
                t->move = axes;
                t->walkBackwards = MoveForwardBack;
            }
            break;
        }
    }
}

}  // namespace Tamsel
