/*
 * Defines what goes into the character mover and what comes out: input records from a player
 * driver or an AI, and callbacks reporting ground, air and contact events. The enums choose how
 * the character turns, and the specialisations at the end make two of them available by name.
 */
#pragma once
#include "engine/core/enum_info.h"
#include "engine/core/math.h"
#include "engine/motor/grounding_report.h"

namespace engine {
class Collider;
}

namespace Tamsel {

enum class CharacterState { Default = 0 };
enum class OrientationMethod { TowardsCamera = 0, TowardsMovement = 1 };
enum class BonusOrientationMethod {
    None = 0,
    TowardsGravity = 1,
    TowardsGroundSlopeAndGravity = 2
};

// What an input driver sends to the movement controller each physics step.
struct PlayerCharacterInputs {
    // Stick axes relative to the camera's heading; the mover clamps the pair to length 1.
    float MoveAxisForward = 0;
    float MoveAxisRight = 0;
    // Reverses the facing only under TowardsMovement; the movement itself is unchanged.
    bool MoveForwardBack = false;
    engine::Quat CameraRotation = engine::identityQuat();
    bool JumpDown = false;
    bool CrouchDown = false;
    bool CrouchUp = false;
};

// Both vectors are used as given, in world space and unclamped: a MoveVector of length 2 aims for
// twice the stable ground speed.
struct AICharacterInputs {
    engine::Vec3 MoveVector{0};
    engine::Vec3 LookVector{0};
};

// Movement notifications that the character component on the same object implements.
class IEasyCharacterMove {
  public:
    virtual ~IEasyCharacterMove() = default;
    virtual void OnAir(const engine::Vec3& velocity) = 0;
    // Receives the ground speed as a fraction of the maximum: 1.35 with a maximum of 2.7 gives
    // 0.5.
    virtual void OnGroundSpeed(float maxStableMoveSpeed) = 0;
    virtual void OnCharacterColliderHit(engine::Collider& collider) = 0;
    // Sent on the change to stable ground, so touching unstable ground does not count.
    virtual void OnLanded() {}
    virtual void OnLeaveStableGround() {}
    virtual void OnGroundHit(engine::Collider&, const engine::Vec3& /*normal*/,
                             const engine::Vec3& /*point*/,
                             const engine::HitStabilityReport& /*report*/) {}
};

}  // namespace Tamsel

template <>
struct engine::EnumInfo<Tamsel::OrientationMethod> {
    static constexpr std::string_view fullName = "Tamsel.OrientationMethod";
    static constexpr EnumEntry<Tamsel::OrientationMethod> values[] = {
        {Tamsel::OrientationMethod::TowardsCamera, "TowardsCamera"},
        {Tamsel::OrientationMethod::TowardsMovement, "TowardsMovement"}};
};
template <>
struct engine::EnumInfo<Tamsel::BonusOrientationMethod> {
    static constexpr std::string_view fullName = "Tamsel.BonusOrientationMethod";
    static constexpr EnumEntry<Tamsel::BonusOrientationMethod> values[] = {
        {Tamsel::BonusOrientationMethod::None, "None"},
        {Tamsel::BonusOrientationMethod::TowardsGravity, "TowardsGravity"},
        {Tamsel::BonusOrientationMethod::TowardsGroundSlopeAndGravity,
         "TowardsGroundSlopeAndGravity"}};
};
