#pragma once
#include "engine/core/runtime.h"
#include "engine/render/overlay/batch_2d.h"
#include "engine/render/texture_library.h"

namespace engine {

// Draws the screen canvases of the UI (rectangles, sprites, raw images, texts) in their
// drawing order, with the default font.
void drawUi(Runtime& rt, Batch2D& batch, glm::ivec2 screenSize, TextureLibrary& textures);

}  // namespace engine
