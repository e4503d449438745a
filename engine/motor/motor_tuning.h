#pragma once
// Fixed tuning of the character motor, shared by its stages.

namespace engine::motor_tuning {

// How far below the capsule ground still counts as touched when the motor is not snapping.
inline constexpr float kGroundReach = 0.05f;
// The faces beside a hit are found by short rays this far to either side of it.
inline constexpr float kSideProbeOffset = 0.05f;
inline constexpr float kSideProbeHeight = 0.2f;
// Overlaps shallower than these are left alone: resolving them would only make the capsule
// creep (dynamic bodies rest a little inside what they lean on).
inline constexpr float kRigidPenetrationTolerance = 0.001f;
inline constexpr float kDynamicPenetrationTolerance = 0.01f;
inline constexpr float kMinMove = 1e-5f;
inline constexpr float kMinStepRise = 1e-3f;
// Obstacles within this many skin widths of the capsule are solved as planes before it sweeps.
inline constexpr float kNearPlaneReach = 4;

}  // namespace engine::motor_tuning
