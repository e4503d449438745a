/*
 * Binds the controller's public tunables to named editor fields through one template, so each
 * build needs just a single call with its own type and name. The field strings are the data
 * format: renaming a C++ member is harmless as long as its string stays the same.
 */
#pragma once
#include "engine/assets/registrar.h"
#include "toolkit/movement/easy_character_move.h"

namespace Tamsel {

// The editor fields of the movement controller, shared by the game's and the toolkit's builds
// so that both read the same file fields.
template <class T>
engine::Registrar<T> registerEasyCharacterMove(const char* name) {
    // Stops a wrong type with one clear compile error in place of one for each missing member.
    static_assert(std::is_base_of_v<EasyCharacterMoveBase, T>);
    engine::Registrar<T> r(name);
    // The members are inherited, so these are pointers to members of the base even when spelled
    // through T.
    r.field("Motor", &T::Motor)
        .field("MaxStableMoveSpeed", &T::MaxStableMoveSpeed)
        .field("StableMovementSharpness", &T::StableMovementSharpness)
        .field("OrientationSharpness", &T::OrientationSharpness)
        .field("OrientationMethod", &T::OrientationMethod)
        .field("MaxAirMoveSpeed", &T::MaxAirMoveSpeed)
        .field("AirAccelerationSpeed", &T::AirAccelerationSpeed)
        .field("Drag", &T::Drag)
        .field("AllowJumpingWhenSliding", &T::AllowJumpingWhenSliding)
        .field("JumpUpSpeed", &T::JumpUpSpeed)
        .field("JumpScalableForwardSpeed", &T::JumpScalableForwardSpeed)
        .field("JumpPreGroundingGraceTime", &T::JumpPreGroundingGraceTime)
        .field("JumpPostGroundingGraceTime", &T::JumpPostGroundingGraceTime)
        .field("IgnoredColliders", &T::IgnoredColliders)
        .field("BonusOrientationMethod", &T::BonusOrientationMethod)
        .field("BonusOrientationSharpness", &T::BonusOrientationSharpness)
        .field("Gravity", &T::Gravity);
    // Handed back so that the caller can keep the registrar or chain fields of its own build onto
    // it.
    return r;
}

}  // namespace Tamsel
