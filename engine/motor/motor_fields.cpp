// What template and level files may say about a character motor's settings.
#include "engine/assets/registrar.h"
#include "engine/motor/character_motor_settings.h"

namespace engine {
namespace {

using S = CharacterMotorSettings;
// Bounds a character's capsule can sensibly have; past them the sweeps overflow or, for the
// iteration counts, one step could run for ever.
const auto kMotorSettings =
    Registrar<S>("CharacterMotorSettings")
        .field("capsuleRadius", &S::capsuleRadius)
        .range(0.001, 10)
        .field("capsuleHeight", &S::capsuleHeight)
        .range(0.001, 20)
        .field("maxStableSlopeAngle", &S::maxStableSlopeAngle)
        .range(0, 90)
        .field("groundDetectionExtraDistance", &S::groundDetectionExtraDistance)
        .range(0, 10)
        .field("ledgeHandling", &S::ledgeHandling)
        .field("maxStableDistanceFromLedge", &S::maxStableDistanceFromLedge)
        .range(0, 10)
        .field("maxStableDenivelationAngle", &S::maxStableDenivelationAngle)
        .range(0, 180)
        .field("groundSnapping", &S::groundSnapping)
        .field("stepHandling", &S::stepHandling)
        .field("maxStepHeight", &S::maxStepHeight)
        .range(0, 10)
        .field("maxMovementIterations", &S::maxMovementIterations)
        .range(1, 64)
        .field("maxDepenetrationIterations", &S::maxDepenetrationIterations)
        .range(0, 64)
        .field("skinWidth", &S::skinWidth)
        .range(0, 1)
        .field("pushDynamicBodies", &S::pushDynamicBodies)
        .field("mass", &S::mass)
        .range(0, 1e6)
        .field("kinematicBody", &S::kinematicBody)
        .field("preserveBaseVelocityOnLeave", &S::preserveBaseVelocityOnLeave);

}  // namespace
}  // namespace engine
