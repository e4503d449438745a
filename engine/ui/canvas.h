#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

// The root of a UI tree. A screen canvas covers the screen: its transform is placed so
// that world space below it is screen pixels (origin bottom-left, y up), scaled by the
// canvas scaler on the same object. A world canvas is an ordinary rectangle in the scene.
// Canvases with a higher sorting order draw over, and take pointer hits before, lower ones.
class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    void onCreate() override;

    // No canvas above it.
    bool isRootCanvas() const;
    // A root screen canvas: the screen decides its size and place.
    bool drivenByScreen() const {
        return renderMode == RenderMode::ScreenSpaceOverlay && isRootCanvas();
    }
    Vec2 screenSize() const;
    // Pixels per canvas unit.
    float scaleFactor() const;
    // Size in canvas units.
    Vec2 size() const;
    // Places a screen canvas's transform for the current screen.
    void fitToScreen() const;
};

}  // namespace engine::ui
