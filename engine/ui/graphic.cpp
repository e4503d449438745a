#include "engine/ui/graphic.h"

#include "engine/core/transform.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

void Graphic::onCreate() {
    if (!getComponent<Rect>()) object().addComponent<Rect>();
}

Rect* Graphic::rect() const {
    return getComponent<Rect>();
}

namespace {
// The control whose state tints this graphic: one on its own object, or one on its parent
// that names it as its target.
const Selectable* tintingControl(const Graphic& g) {
    if (const Selectable* s = g.getComponent<Selectable>(); s && s->target() == &g) return s;
    const Transform* parent = g.transform().parent();
    const Selectable* s = parent ? parent->object().getComponent<Selectable>() : nullptr;
    return s && s->targetGraphic.get() == &g ? s : nullptr;
}
}  // namespace

Color Graphic::drawColor() const {
    return drawColor(OpacityGroup::effectiveAlpha(object()));
}

Color Graphic::drawColor(float groupAlpha) const {
    Color c = color;
    if (const Selectable* s = tintingControl(*this)) c *= s->tintFor(s->state());
    c.w *= rendererAlpha * groupAlpha;
    return c;
}

}  // namespace engine::ui
