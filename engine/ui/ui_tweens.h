#pragma once
#include "engine/core/math.h"
#include "engine/tween/tween_handle.h"

namespace engine::ui {

class Graphic;
class OpacityGroup;

// Tweens of UI pieces. Each belongs to the component it changes: killing that component's
// tweens stops it, and it dies with the component.

// The group's alpha to `to`.
TweenHandle fade(OpacityGroup& group, float to, float duration);
// The alpha of the graphic's colour (a text's, an image's); the other channels are kept.
TweenHandle fade(Graphic& graphic, float to, float duration);
// The whole colour.
TweenHandle tweenColor(Graphic& graphic, const Color& to, float duration);

}  // namespace engine::ui
