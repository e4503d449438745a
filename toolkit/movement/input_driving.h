#pragma once
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "toolkit/movement/character_inputs.h"

namespace Tamsel::InputDriving {

// The main camera's yaw in degrees (0 without a camera).
float MainCameraYaw(engine::Runtime& rt);

// Stick axes turned by the camera's yaw into a world-space record; the camera rotation it
// carries is the identity because the yaw is already applied.
PlayerCharacterInputs YawRelative(float h, float v, float yawDegrees);

// Scales a non-zero deflection to full length.
engine::Vec2 Normalize(engine::Vec2 axes);

}  // namespace Tamsel::InputDriving
