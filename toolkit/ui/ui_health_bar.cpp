/*
 * Shows a health bar when the value changes and fades it out again after a quiet spell. A change
 * that isn't silent goes through Show, which fades the group in, then ScheduleHide, which waits
 * hideTime, then HideBar, which fades it out. The steps share the group's alpha, which tells
 * whether a fade-in is needed, and cache, which holds the one pending hide.
 */
#include "toolkit/ui/ui_health_bar.h"

#include "engine/assets/registrar.h"
#include "engine/tween/tween_system.h"
#include "toolkit/core/common_tamsel.h"
#include "toolkit/core/ui_extensions.h"

namespace Tamsel {

namespace {
const auto kHealthBar = engine::Registrar<UIHealthBar>("UIHealthBar")
                            .field("autoHide", &UIHealthBar::autoHide)
                            .field("hideTime", &UIHealthBar::hideTime)
                            .field("healthSlider", &UIHealthBar::healthSlider)
                            .field("cGroup", &UIHealthBar::cGroup);
}  // namespace

void UIHealthBar::SetDefault() {
    healthSlider = object().getComponentInChildren<engine::ui::Slider>(true);
    cGroup = object().getComponentInChildren<engine::ui::OpacityGroup>(true);
}

void UIHealthBar::onStart() {
    // An auto-hiding bar starts invisible and waits for its first change; otherwise it starts
    // opaque, and Show then leaves it alone.
    if (auto* g = cGroup.get()) g->alpha = autoHide ? 0.0f : 1.0f;
}

void UIHealthBar::onDestroy() {
    cache.kill();
}

void UIHealthBar::Set(float total) {
    if (auto* s = healthSlider.get()) {
        s->setMaxValue(total);
        s->setValue(total);
    }
}

void UIHealthBar::ChangeHealth(float health, bool silence) {
    if (auto* s = healthSlider.get()) s->setValue(health);
    // A silent change neither reveals a hidden bar nor prolongs the time a visible one stays up.
    if (!silence) Show();
}

void UIHealthBar::Show() {
    engine::ui::OpacityGroup* g = cGroup.get();
    if (!autoHide || !g) return;
    // Stops a fade that is still running; otherwise a fade-out begun by HideBar would pull the
    // alpha down against the new fade-in.
    runtime().system<engine::TweenSystem>().killTarget(g);
    // The wait starts only once the bar is fully visible. From hidden, with hideTime 1, the bar
    // takes 0.3 seconds to appear, stays for 1 and takes 0.3 to vanish.
    if (g->alpha < 1) {
        engine::Handle<UIHealthBar> self(this);
        TweenAlphaExtensions::DOFadeChange(*g, 1, kFadeTime).onComplete([self] {
            if (UIHealthBar* bar = self.get()) bar->ScheduleHide();
        });
    } else {
        ScheduleHide();
    }
}

void UIHealthBar::ScheduleHide() {
    // Drops the earlier pending hide so that each change restarts the full wait: with hideTime 1,
    // a visible bar changed at 0 and again at 0.6 seconds starts to fade at 1.6.
    cache.kill();
    // The delayed call outlives scene objects; it must not reach a bar that is gone.
    engine::Handle<UIHealthBar> self(this);
    cache = CommonTamsel::Invoke(hideTime, [self] {
        if (UIHealthBar* bar = self.get()) bar->HideBar();
    });
}

void UIHealthBar::HideBar() {
    // HideBar is public and may be called before the wait is over, so the pending hide is
    // cancelled here too.
    cache.kill();
    engine::ui::OpacityGroup* g = cGroup.get();
    if (!g) return;
    runtime().system<engine::TweenSystem>().killTarget(g);
    TweenAlphaExtensions::DOFadeChange(*g, 0, kFadeTime);
}

}  // namespace Tamsel
