/*
 * Parses the number a display shows and tweens it to a target, writing each step back as text.
 */
#include "toolkit/currency/currency_count.h"

#include <charconv>
#include <string>

#include "engine/core/runtime.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"

namespace Tamsel::CurrencyCount {

int ShownNumber(const engine::ui::Text& text) {
    const std::string& s = text.text;
    int value = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // The whole text must be consumed: "1,000" stops at the comma and gives 0, as do an empty text
    // and a value too large for int.
    if (ec != std::errc() || ptr != end) return 0;
    return value;
}

void CountTo(engine::TweenHandle& cache, engine::ui::Text* text, int to, float t,
             float fallbackTime) {
    if (!text) return;
    // Stopped before cache is overwritten below, since the handle is what reaches the old count.
    cache.kill(false);
    const int from = ShownNumber(*text);
    if (t == 0) t = fallbackTime;
    // The callbacks hold a handle rather than the raw pointer, so a step after the display is gone
    // writes nothing.
    engine::Handle<engine::ui::Text> shown(text);
    auto& tweens = text->runtime().system<engine::TweenSystem>();
    cache = tweens
                .value(
                    from, to, t,
                    [shown](int v) {
                        if (auto* w = shown.get()) w->text = std::to_string(v);
                    },
                    text)
                .onComplete([shown, to] {
                    if (auto* w = shown.get()) w->text = std::to_string(to);
                });
}

}  // namespace Tamsel::CurrencyCount
