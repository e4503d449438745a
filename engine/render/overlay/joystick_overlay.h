#pragma once
#include "engine/core/runtime.h"
#include "engine/render/overlay/batch_2d.h"

namespace engine {

// Draws every live on-screen joystick that is held: a translucent base circle of the stick's
// range where the press landed, and the handle at its deflection.
void drawJoysticks(Runtime& rt, Batch2D& batch);

}  // namespace engine
