#pragma once
#include <functional>

#include "engine/core/math.h"
#include "engine/tween/tween_handle.h"

namespace engine {

class Component;

// Fades of UI pieces, written against the piece's own getter and setter so that a widget
// adds its shortcut in two lines:
//
//     TweenHandle fade(OpacityGroup& g, float to, float d) {
//         return tweenOpacity(g, [&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, to, d);
//     }
//
// The tween belongs to the component: killing the component's tweens stops it, and it dies
// with the component. Opacity stays within [0, 1] even under overshooting eases.

// An opacity from its current value to `to`.
TweenHandle tweenOpacity(Component& owner, std::function<float()> get,
                         std::function<void(float)> set, float to, float duration);
// The alpha of a colour (a text's); the other channels are read afresh on every update, so
// a colour change during the fade is kept.
TweenHandle tweenColorAlpha(Component& owner, std::function<Color()> get,
                            std::function<void(const Color&)> set, float to, float duration);

}  // namespace engine
