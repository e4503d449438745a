/*
 * Hands a press on the button to the controller singleton as a jump request; without a controller
 * the press is dropped.
 */
#include "game/movement/jump_button.h"

#include "engine/assets/registrar.h"
#include "game/movement/easy_character_controller.h"

namespace {
const auto kRegistration = engine::Registrar<JumpButton>("JumpButton");
}  // namespace

void JumpButton::onPointerDown(const engine::ui::PointerEvent&) {
    if (EasyCharacterController* driver = EasyCharacterController::Instance())
        driver->RequestJump();
}
