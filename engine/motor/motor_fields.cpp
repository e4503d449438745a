// What template and level files may say about a character motor's settings.
#include "engine/assets/registrar.h"
#include "engine/motor/character_motor_settings.h"

namespace engine {
namespace {

using S = CharacterMotorSettings;
const auto kMotorSettings =
    Registrar<S>("CharacterMotorSettings")
        .field("capsuleRadius", &S::capsuleRadius)
        .field("capsuleHeight", &S::capsuleHeight)
        .field("maxStableSlopeAngle", &S::maxStableSlopeAngle)
        .field("groundDetectionExtraDistance", &S::groundDetectionExtraDistance)
        .field("ledgeHandling", &S::ledgeHandling)
        .field("maxStableDistanceFromLedge", &S::maxStableDistanceFromLedge)
        .field("maxStableDenivelationAngle", &S::maxStableDenivelationAngle)
        .field("groundSnapping", &S::groundSnapping)
        .field("stepHandling", &S::stepHandling)
        .field("maxStepHeight", &S::maxStepHeight)
        .field("maxMovementIterations", &S::maxMovementIterations)
        .field("maxDepenetrationIterations", &S::maxDepenetrationIterations)
        .field("skinWidth", &S::skinWidth)
        .field("pushDynamicBodies", &S::pushDynamicBodies)
        .field("mass", &S::mass)
        .field("kinematicBody", &S::kinematicBody)
        .field("preserveBaseVelocityOnLeave", &S::preserveBaseVelocityOnLeave);

}  // namespace
}  // namespace engine
