#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

class Rect;

// Something a UI element draws: a colour over its rectangle, and whether the pointer can
// hit it. The drawn colour carries the opacity of the enclosing groups.
class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // The renderer's own alpha, apart from the colour (toggles show and hide their mark
    // with it).
    float rendererAlpha = 1;

    void onCreate() override;

    Rect* rect() const;
    // color with its alpha multiplied by the renderer alpha and the groups' alpha.
    Color drawColor() const;
};

}  // namespace engine::ui
