/*
 * Adds the keys, the jump request and the drag state to the inputs of the steered character, and
 * looks up its PlayerBody again whenever the character changes.
 */
#include "game/movement/easy_character_controller.h"

#include "engine/assets/registrar.h"
#include "engine/input/input_system.h"
#include "game/character/player_body.h"

namespace {
const auto kRegistration = engine::Registrar<EasyCharacterController>("EasyCharacterController")
                               .field("joystick", &EasyCharacterController::joystick);
}  // namespace

void EasyCharacterController::completeInputs(Tamsel::PlayerCharacterInputs& inputs) {
    PlayerBody* body = playerBody.get();
    inputs.MoveForwardBack = body && body->Catching;
    auto& keys = runtime().system<engine::InputSystem>();
    inputs.JumpDown = keys.pressedThisStep(engine::Key::Space) || jumpRequested_;
    // Cleared as soon as it is read, so one press of the button gives one jump; until then the
    // request waits here.
    jumpRequested_ = false;
    inputs.CrouchDown = keys.pressedThisStep(engine::Key::C);
    inputs.CrouchUp = keys.releasedThisStep(engine::Key::C);
}

void EasyCharacterController::characterChanged(Tamsel::EasyCharacterMoveBase* value) {
    playerBody = value ? value->getComponent<PlayerBody>() : nullptr;
}
