/*
 * Runs a countdown from SetUp to TimeEnd, driven by onUpdate while timeStart is set. Elapsed time
 * adds up in timeLose, and timeHas is derived from it as what is left of timeTotal. A second
 * counter, perSecond, spaces out the refreshes, and UpdateContent has to reset it. That method is
 * virtual, so a derived timer changes the look without touching the counting.
 */
#include "toolkit/ui/ui_timer_view.h"

#include "engine/assets/registrar.h"
#include "engine/graph/custom_event.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "toolkit/core/string_extensions.h"

namespace Tamsel {

namespace {
const auto kTimer = engine::Registrar<UITimerView>("UITimerView")
                        .field("text", &UITimerView::text)
                        .field("lastSecond", &UITimerView::lastSecond);
}  // namespace

void UITimerView::SetUp(float total, std::function<void()> callback, bool format) {
    timeLose = 0;
    timeTotal = timeHas = total;
    EndCall = std::move(callback);
    timeStart = true;
    if (format) {
        UpdateContent();
    } else if (engine::ui::Text* t = Display()) {
        // The cast cuts off the fraction, so 9.8 shows as 9. This text stays until the first
        // refresh replaces it.
        t->text = std::to_string(static_cast<int>(total));
    }
    if (engine::ui::Text* t = Display()) {
        // The last-seconds animation of an earlier run may have left the text scaled or, in
        // UITimerCountView, transparent, so a new run starts from full size and opacity.
        t->transform().setLocalScale(engine::Vec3(1));
        t->color.w = 1;
    }
    engine::graph::CustomEvent::trigger(&object(), "Show", true);
}

void UITimerView::onUpdate() {
    if (!timeStart) return;
    const float dt = time().deltaTime;
    timeLose += dt;
    perSecond -= dt;
    if (perSecond <= 0) UpdateContent();
    timeHas = timeTotal - timeLose;
    if (timeHas <= 0) TimeEnd();
}

void UITimerView::TimeEnd() {
    // Cleared first, so that onUpdate stops counting and the end is reported once per run.
    timeStart = false;
    engine::graph::CustomEvent::trigger(&object(), "Show", false);
    if (EndCall) EndCall();
}

void UITimerView::UpdateContent() {
    perSecond = kRefresh;
    engine::ui::Text* t = Display();
    if (!t) return;
    std::string next = TamselStringExtensions::FormatMinutes(timeHas);
    // The comparison must come before the text is replaced below. It limits the pulse to real
    // changes, although the refresh runs about five times a second.
    if (timeHas <= lastSecond && next != t->text) {
        engine::Transform& tr = t->transform();
        // Ends a pulse that is still running, so that two tweens don't drive the scale at once.
        engine::killTweens(tr);
        engine::tweenLocalScale(tr, 1.2f, 0.1f).onComplete([&tr] {
            engine::tweenLocalScale(tr, 1.0f, 0.25f);
        });
    }
    t->text = std::move(next);
}

}  // namespace Tamsel
