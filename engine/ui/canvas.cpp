/*
 * Takes a canvas's size, scale and place from the screen when it is a root overlay canvas, and its
 * size from its own rectangle otherwise. The scale works in both directions: size() divides the
 * screen's pixels by it, and fitToScreen() puts it on the transform, so units times scale cover
 * the screen again.
 */
#include "engine/ui/canvas.h"

#include "engine/core/runtime.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect.h"

namespace engine::ui {

void Canvas::onCreate() {
    if (!getComponent<Rect>()) object().addComponent<Rect>();
    runtime().system<CanvasLayout>();
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform().parent();
    // The search starts at the parent so that the canvas cannot find itself.
    return !p || !p->object().getComponentInParent<Canvas>();
}

Vec2 Canvas::screenSize() const {
    const ScreenSettings& s = runtime().screen();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

float Canvas::scaleFactor() const {
    if (!drivenByScreen()) return 1;
    const CanvasScaler* scaler = getComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->scaleFor(screenSize()) : 1;
}

Vec2 Canvas::size() const {
    // With a 1600x1200 screen and a scale of 2 the canvas measures 800x600 units.
    if (drivenByScreen()) return screenSize() / scaleFactor();
    const Rect* r = getComponent<Rect>();
    return r ? r->sizeDelta : Vec2(0, 0);
}

void Canvas::fitToScreen() const {
    if (!drivenByScreen()) return;
    Transform& t = transform();
    float s = scaleFactor();
    Vec2 screen = screenSize();
    // Written only when the screen moved it: every write makes the whole UI's world
    // matrices stale, and this runs in every layout pass.
    const Vec3 position{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (t.position() != position || t.rotation() != identityQuat() ||
        t.localScale() != Vec3(s, s, 1)) {
        t.setPosition(position);
        t.setRotation(identityQuat());
        t.setLocalScale({s, s, 1});
    }
}

}  // namespace engine::ui
