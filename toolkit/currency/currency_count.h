#pragma once
#include "engine/tween/tween_system.h"

namespace engine::ui {
class Text;
}

namespace Tamsel::CurrencyCount {

// The number a display shows; a text that is not a decimal integer counts as 0, so a count
// always has somewhere to start.
int ShownNumber(const engine::ui::Text& text);

// Counts the display from the number it shows to `to` over t seconds (fallbackTime when t is
// 0), writing every step as decimal text. The running count in `cache` is stopped where it is
// first: a manager has one count for all its displays.
void CountTo(engine::TweenHandle& cache, engine::ui::Text* text, int to, float t,
             float fallbackTime);

}  // namespace Tamsel::CurrencyCount
