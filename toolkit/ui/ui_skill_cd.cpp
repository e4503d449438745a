/*
 * Animates a cool-down gauge with a single tween from 0 to 1 that writes to the slider as it runs.
 * InCD sets inCDing and the tween's completion clears it, so this flag both reports the state and
 * keeps a second cool-down from starting over the first. Unless endShow is set, the group fades in
 * at the start and out at the end.
 */
#include "toolkit/ui/ui_skill_cd.h"

#include "engine/assets/registrar.h"
#include "engine/tween/tween_system.h"
#include "toolkit/core/ui_extensions.h"

namespace Tamsel {

namespace {
const auto kSkillCd = engine::Registrar<UISkillCD>("UISkillCD")
                          .field("endShow", &UISkillCD::endShow)
                          .field("cdSlider", &UISkillCD::cdSlider)
                          .field("gp", &UISkillCD::gp)
                          .field("fill", &UISkillCD::fill);
}  // namespace

void UISkillCD::onStart() {
    if (auto* s = cdSlider.get()) {
        // The slider works in shares of the cool-down, so the tween's value can be written to it
        // directly, however long the cool-down lasts.
        s->setMaxValue(1);
        s->setValue(0);
    }
}

void UISkillCD::Fade(float to, float duration) {
    engine::ui::OpacityGroup* g = gp.get();
    if (!g) return;
    // A new cool-down may start during the 0.25 seconds in which the last one fades out, since
    // inCDing is already false by then. Without the kill, both fades would drive the same alpha.
    runtime().system<engine::TweenSystem>().killTarget(g);
    TweenAlphaExtensions::DOFadeChange(*g, to, duration);
}

void UISkillCD::InCD(float time) {
    if (inCDing) return;
    if (!endShow) Fade(1, 0.15f);
    inCDing = true;
    auto& tweens = runtime().system<engine::TweenSystem>();
    // The tween belongs to this gauge, so its calls never outlive it.
    tweens
        .value(
            0.0f, 1.0f, time,
            [this](float v) {
                if (auto* s = cdSlider.get()) s->setValue(v);
            },
            this)
        .onComplete([this] {
            if (auto* s = cdSlider.get()) s->setValue(1);
            inCDing = false;
            if (!endShow) Fade(0, 0.25f);
        });
}

}  // namespace Tamsel
