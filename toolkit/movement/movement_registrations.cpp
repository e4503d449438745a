// The toolkit's movement controller and input drivers as level files write them. The
// toolkit's builds of the controller and the driver carry the namespace in their file names,
// since the game's builds answer to the plain names.
#include "engine/assets/registrar.h"
#include "toolkit/movement/easy_character_controller.h"
#include "toolkit/movement/easy_character_move_fields.h"
#include "toolkit/movement/easy_character_target_controler.h"
#include "toolkit/movement/joystick_display.h"
#include "toolkit/movement/player_character_input_manager.h"

namespace Tamsel {
namespace {

// The strings are the spelling found in data, so an enumerator may be renamed in C++ while its
// text has to stay. Nothing refers to these constants by name: their construction during static
// initialization does the work, so this source must be linked into the program.
const engine::EnumRegistrar<OrientationMethod> kOrientation(
    "OrientationMethod", {{"TowardsCamera", OrientationMethod::TowardsCamera},
                          {"TowardsMovement", OrientationMethod::TowardsMovement}});
const engine::EnumRegistrar<BonusOrientationMethod> kBonusOrientation(
    "BonusOrientationMethod",
    {{"None", BonusOrientationMethod::None},
     {"TowardsGravity", BonusOrientationMethod::TowardsGravity},
     {"TowardsGroundSlopeAndGravity", BonusOrientationMethod::TowardsGroundSlopeAndGravity}});
// The same names are also listed in the EnumInfo specialization beside the enum. A new input type
// needs an entry in both places and a case in the manager's switch.
const engine::EnumRegistrar<PlayerCharacterInputSystemType> kInputType(
    "PlayerCharacterInputSystemType",
    {{"Empty", PlayerCharacterInputSystemType::Empty},
     {"Easy", PlayerCharacterInputSystemType::Easy},
     {"ThirdPerson", PlayerCharacterInputSystemType::ThirdPerson}});

// Takes its field list from the shared template, so a tunable added there reaches this build
// without a change here.
const auto kMove = registerEasyCharacterMove<EasyCharacterMove>("Tamsel.EasyCharacterMove");

const auto kController =
    engine::Registrar<EasyCharacterController>("Tamsel.EasyCharacterController")
        .field("joystick", &EasyCharacterController::joystick);

// Which handles matter depends on type: Easy needs both targetMove and joystick, while ThirdPerson
// needs target and can do without a joystick. A level therefore need not fill them all.
const auto kInputManager =
    engine::Registrar<PlayerCharacterInputManager>("PlayerCharacterInputManager")
        .field("type", &PlayerCharacterInputManager::type)
        .field("Normalized", &PlayerCharacterInputManager::Normalized)
        .field("MoveForwardBack", &PlayerCharacterInputManager::MoveForwardBack)
        .field("Pause", &PlayerCharacterInputManager::Pause)
        .field("joystick", &PlayerCharacterInputManager::joystick)
        .field("target", &PlayerCharacterInputManager::target)
        .field("targetMove", &PlayerCharacterInputManager::targetMove);

// Binds the data members directly, so a characterMove loaded from a level does not pass through
// the Character setter and raises no CameraLookAt event.
const auto kTargetControler =
    engine::Registrar<EasyCharacterTargetControler>("EasyCharacterTargetControler")
        .field("closeDistance", &EasyCharacterTargetControler::closeDistance)
        .field("characterMove", &EasyCharacterTargetControler::characterMove)
        .field("target", &EasyCharacterTargetControler::target)
        .field("playerBody", &EasyCharacterTargetControler::playerBody);

// These are the three members that GetProperty fills, so the result of that search and hand-made
// assignments use the same fields.
const auto kJoystickDisplay = engine::Registrar<JoystickDisplay>("JoystickDisplay")
                                  .field("toggle", &JoystickDisplay::toggle)
                                  .field("hides", &JoystickDisplay::hides)
                                  .field("note", &JoystickDisplay::note);

// The flag this component sets is fixed in its onStart, so the player input to act on is all a
// level has to supply.
const auto kAutoSwitch =
    engine::Registrar<MobileDisableAutoSwitchControls>("MobileDisableAutoSwitchControls")
        .field("playerInput", &MobileDisableAutoSwitchControls::playerInput);

}  // namespace
}  // namespace Tamsel
