#pragma once
#include "engine/core/handle.h"
#include "toolkit/core/singleton.h"
#include "toolkit/movement/easy_character_controller.h"

class PlayerBody;

// The game's input driver: the joystick steers the current player character, which walks
// backwards while it drags a body; Space (or the on-screen jump button) jumps, C crouches
// (carried, not acted on).
class EasyCharacterController : public Tamsel::Singleton<EasyCharacterController>,
                                public Tamsel::EasyCharacterDriver {
  public:
    // The steered character's body, or nothing.
    engine::Handle<PlayerBody> playerBody;

    using EasyCharacterDriver::Character;
    void Character(Tamsel::EasyCharacterMoveBase* value) { changeCharacter(runtime(), value); }

    void onPhysicsStep() override { drive(runtime()); }
    // A jump on the next physics step, as a press of Space gives (the touch screen's button).
    void RequestJump() { jumpRequested_ = true; }

  protected:
    void completeInputs(Tamsel::PlayerCharacterInputs& inputs) override;
    void characterChanged(Tamsel::EasyCharacterMoveBase* value) override;

  private:
    bool jumpRequested_ = false;
};
