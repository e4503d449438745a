#pragma once
#include "engine/render/image.h"
#include "engine/render/texture_library.h"

namespace engine {

// Pictures the UI draws its controls with, made here rather than shipped as files. White
// with soft (anti-aliased) edges, so that an image's colour tints them.
namespace ui_shapes {

// A rounded panel for sliced images: kRoundedPanelSize pixels square, corners of
// kRoundedPanelRadius; its sprite border is that radius on every side.
inline constexpr const char* kRoundedPanel = "builtin/rounded_panel";
inline constexpr int kRoundedPanelSize = 64;
inline constexpr int kRoundedPanelRadius = 24;
// A circular arrow (restart), two bars (pause) and a tick (a toggle's mark).
inline constexpr const char* kRestartIcon = "builtin/icon_restart";
inline constexpr const char* kPauseIcon = "builtin/icon_pause";
inline constexpr const char* kTickIcon = "builtin/icon_tick";

Image roundedPanel(int size, float radius);
Image restartIcon(int size);
Image pauseIcon(int size);
Image tickIcon(int size);

// Adds the pictures above to the library under their names, unless it has them already.
void addTo(TextureLibrary& textures);

}  // namespace ui_shapes
}  // namespace engine
