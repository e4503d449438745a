/*
 * Scales the element in answer to pointer events: to 1.1 on entering, back to 1 on leaving, and
 * down to 0.9 and up again on a click. Each handler first kills the transform's running tweens, so
 * the newest event alone decides the scale. _enter carries the hover state from the enter and exit
 * handlers into the second half of the click bounce.
 */
#include "toolkit/ui/ui_button_animate.h"

#include "engine/assets/registrar.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"

namespace Tamsel {

namespace {
const auto kButtonAnimate =
    engine::Registrar<UIButtonAnimate>("UIButtonAnimate").field("time", &UIButtonAnimate::time);
}  // namespace

void UIButtonAnimate::onPointerEnter(const engine::ui::PointerEvent&) {
    _enter = true;
    engine::killTweens(transform());
    engine::tweenLocalScale(transform(), 1.1f, time);
}

void UIButtonAnimate::onPointerExit(const engine::ui::PointerEvent&) {
    _enter = false;
    engine::killTweens(transform());
    engine::tweenLocalScale(transform(), 1.0f, time);
}

void UIButtonAnimate::onPointerClick(const engine::ui::PointerEvent&) {
    engine::killTweens(transform());
    // The second half reads _enter when it begins: the pointer may have left meanwhile.
    engine::tweenLocalScale(transform(), 0.9f, time / 2)
        .onComplete([self = engine::Handle<UIButtonAnimate>(this)] {
            if (UIButtonAnimate* b = self.get()) {
                engine::tweenLocalScale(b->transform(), b->_enter ? 1.1f : 1.0f, b->time / 2);
            }
        });
}

}  // namespace Tamsel
