/*
 * Builds tweens from a getter and a setter that work on the live component.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/runtime.h"
#include "engine/tween/fade_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/opacity_group.h"

namespace engine::ui {

TweenHandle fade(OpacityGroup& group, float to, float duration) {
    // The lambdas hold a reference, so the tween must not outlive the group, which is passed along
    // as its owner.
    return tweenOpacity(
        group, [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, to,
        duration);
}

TweenHandle fade(Graphic& graphic, float to, float duration) {
    // The getter and setter carry the whole colour, though only its alpha is tweened.
    return tweenColorAlpha(
        graphic, [&graphic] { return graphic.color; },
        [&graphic](const Color& c) { graphic.color = c; }, to, duration);
}

TweenHandle tweenColor(Graphic& graphic, const Color& to, float duration) {
    return graphic.runtime().system<TweenSystem>().to<Color>(
        [&graphic] { return graphic.color; }, [&graphic](const Color& c) { graphic.color = c; }, to,
        duration, &graphic);
}

}  // namespace engine::ui
