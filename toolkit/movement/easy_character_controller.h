#pragma once
#include "engine/core/handle.h"
#include "engine/input/on_screen_joystick.h"
#include "toolkit/core/singleton.h"
#include "toolkit/movement/easy_character_move.h"

namespace Tamsel {

// Drives the current character's movement controller from the joystick, relative to the
// main camera. Shared by the game's and the toolkit's builds; a build adds its own record
// fields (walking backwards, keys) through completeInputs.
class EasyCharacterDriver {
  public:
    engine::Handle<EasyCharacterMoveBase> characterMove;
    engine::Handle<engine::OnScreenJoystick> joystick;

    EasyCharacterMoveBase* Character() const { return characterMove.get(); }

  protected:
    virtual ~EasyCharacterDriver() = default;
    virtual void completeInputs(PlayerCharacterInputs&) {}
    virtual void characterChanged(EasyCharacterMoveBase*) {}

    // Every physics step: with no joystick nothing is sent and the character keeps its input.
    void drive(engine::Runtime& rt);
    void sendInput(engine::Runtime& rt, bool joystickOn);
    void changeCharacter(engine::Runtime& rt, EasyCharacterMoveBase* value);
};

// The toolkit's build: no keys, never walking backwards.
class EasyCharacterController : public Singleton<EasyCharacterController>,
                                public EasyCharacterDriver {
  public:
    using EasyCharacterDriver::Character;
    void Character(EasyCharacterMoveBase* value) { changeCharacter(runtime(), value); }
    void onPhysicsStep() override { drive(runtime()); }
};

}  // namespace Tamsel
