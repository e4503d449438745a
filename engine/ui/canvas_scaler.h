#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Scales a screen canvas so that a layout made for the reference resolution fits other
// screens: the scale follows the width, the height or a mix of both.
class CanvasScaler : public Component {
  public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // ConstantPixelSize
    Vec2 referenceResolution{800, 600};
    // 0 follows the width, 1 the height; in between mixes them on a logarithmic scale, so
    // that halving one side and doubling the other keeps the scale at 0.5 matching.
    float matchWidthOrHeight = 0;

    // Pixels per canvas unit on a screen of this size.
    float scaleFor(Vec2 screenSize) const;
};

}  // namespace engine::ui
