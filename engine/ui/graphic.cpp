#include "engine/ui/graphic.h"

#include "engine/ui/opacity_group.h"
#include "engine/ui/rect.h"

namespace engine::ui {

void Graphic::onCreate() {
    if (!getComponent<Rect>()) object().addComponent<Rect>();
}

Rect* Graphic::rect() const {
    return getComponent<Rect>();
}

Color Graphic::drawColor() const {
    Color c = color;
    c.w *= rendererAlpha * OpacityGroup::effectiveAlpha(object());
    return c;
}

}  // namespace engine::ui
