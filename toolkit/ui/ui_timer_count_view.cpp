/*
 * Replaces the clock text of the base timer with whole seconds and swaps its pulse for a pop-up
 * that fades away. Starting, counting down and ending stay in UITimerView, which calls
 * UpdateContent for each refresh.
 */
#include "toolkit/ui/ui_timer_count_view.h"

#include <cmath>
#include <string>

#include "engine/assets/registrar.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "toolkit/core/ui_extensions.h"

namespace Tamsel {

namespace {
const auto kCountView = engine::Registrar<UITimerCountView>("UITimerCountView").base<UITimerView>();
}  // namespace

int UITimerCountView::RoundHalfEven(float seconds) {
    const double x = seconds;
    double r = std::floor(x + 0.5);
    // floor(x + 0.5) rounds halves up, so an odd result reached from an exact half is taken back
    // by one: 2.5 gives 3 and then 2, while 3.5 gives 4 and stays.
    if (r - x == 0.5 && std::fmod(r, 2.0) != 0) r -= 1;
    return static_cast<int>(r);
}

void UITimerCountView::UpdateContent() {
    perSecond = kRefresh;
    engine::ui::Text* t = Display();
    if (!t) return;
    std::string next = std::to_string(RoundHalfEven(timeHas));
    // Several refreshes fall within one second; comparing with the text on display starts the
    // animation only when the number changes.
    if (timeHas <= lastSecond && next != t->text) {
        engine::Transform& tr = t->transform();
        TamselPluginsExtensions::DOFade(*t, 1, 0.1f);
        // The pop takes 0.1 seconds, the hold 0.5 and the fade with the shrink 0.3. These 0.9
        // seconds fit within the second before the next number.
        engine::tweenLocalScale(tr, 1.0f, 0.1f).onComplete([shown = text, &tr] {
            if (engine::ui::Text* s = shown.get()) {
                TamselPluginsExtensions::DOFade(*s, 0, 0.3f).setDelay(0.5f);
            }
            engine::tweenLocalScale(tr, 0.5f, 0.3f).setDelay(0.5f);
        });
    }
    t->text = std::move(next);
}

}  // namespace Tamsel
