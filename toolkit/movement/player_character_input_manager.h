/*
 * Declares a singleton input driver, the enum that selects its receiver, and the enum's name
 * table. The handles for both receivers exist side by side, and type decides which one a physics
 * step uses.
 */
#pragma once
#include "engine/core/enum_info.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/input/third_person_input.h"
#include "toolkit/core/singleton.h"
#include "toolkit/movement/easy_character_move.h"

namespace Tamsel {

// The numbers are spelled out, so reordering the enumerators does not change their values.
enum class PlayerCharacterInputSystemType { Empty = 0, Easy = 1, ThirdPerson = 2 };

// A joystick driver for either a movement controller or a third-person controller's input.
class PlayerCharacterInputManager : public Singleton<PlayerCharacterInputManager> {
  public:
    // Empty drives nothing, so a newly added manager stays idle until a type is chosen.
    PlayerCharacterInputSystemType type = PlayerCharacterInputSystemType::Empty;
    // When set, a half-pushed stick counts as fully pushed; when clear, the deflection's length is
    // passed on.
    bool Normalized = false;
    bool MoveForwardBack = false;
    bool Pause = false;
    engine::Handle<engine::OnScreenJoystick> joystick;
    engine::Handle<engine::ThirdPersonInput> target;
    engine::Handle<EasyCharacterMoveBase> targetMove;

    void SetTarget(engine::Transform& transform);
    void Jump();
    void onPhysicsStep() override;
};

}  // namespace Tamsel

// Stands outside the namespace because it specializes an engine template. It has to be visible
// before code uses EnumInfo for this enum.
template <>
struct engine::EnumInfo<Tamsel::PlayerCharacterInputSystemType> {
    static constexpr std::string_view fullName = "Tamsel.PlayerCharacterInputSystemType";
    static constexpr EnumEntry<Tamsel::PlayerCharacterInputSystemType> values[] = {
        {Tamsel::PlayerCharacterInputSystemType::Empty, "Empty"},
        {Tamsel::PlayerCharacterInputSystemType::Easy, "Easy"},
        {Tamsel::PlayerCharacterInputSystemType::ThirdPerson, "ThirdPerson"}};
};
