#include "game/movement/easy_character_move.h"

#include "engine/assets/registrar.h"

namespace {
const auto kRegistration =
    engine::Registrar<EasyCharacterMove>("EasyCharacterMove")
        .field("Motor", &EasyCharacterMove::Motor)
        .field("MaxStableMoveSpeed", &EasyCharacterMove::MaxStableMoveSpeed)
        .field("StableMovementSharpness", &EasyCharacterMove::StableMovementSharpness)
        .field("OrientationSharpness", &EasyCharacterMove::OrientationSharpness)
        .field("MaxAirMoveSpeed", &EasyCharacterMove::MaxAirMoveSpeed)
        .field("AirAccelerationSpeed", &EasyCharacterMove::AirAccelerationSpeed)
        .field("Drag", &EasyCharacterMove::Drag)
        .field("AllowJumpingWhenSliding", &EasyCharacterMove::AllowJumpingWhenSliding)
        .field("JumpUpSpeed", &EasyCharacterMove::JumpUpSpeed)
        .field("JumpScalableForwardSpeed", &EasyCharacterMove::JumpScalableForwardSpeed)
        .field("JumpPreGroundingGraceTime", &EasyCharacterMove::JumpPreGroundingGraceTime)
        .field("JumpPostGroundingGraceTime", &EasyCharacterMove::JumpPostGroundingGraceTime)
        .field("IgnoredColliders", &EasyCharacterMove::IgnoredColliders)
        .field("BonusOrientationSharpness", &EasyCharacterMove::BonusOrientationSharpness)
        .field("Gravity", &EasyCharacterMove::Gravity);
}  // namespace

Tamsel::EasyCharacterMoveDefaults EasyCharacterMove::defaults() {
    // The shared defaults are the game's; only the toolkit's build differs from them.
    Tamsel::EasyCharacterMoveDefaults d;
    d.ignoreJumpInput = false;
    return d;
}
