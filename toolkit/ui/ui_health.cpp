/*
 * Keeps a health slider, its fill colour and an optional number in step with values pushed in by
 * the caller. SetDefault has to run before UpdateHealth, because the low-health threshold is
 * worked out from the slider's maximum. Parts that aren't assigned are skipped.
 */
#include "toolkit/ui/ui_health.h"

#include "engine/assets/registrar.h"

namespace Tamsel {

namespace {
const auto kHealth = engine::Registrar<UIHealth>("UIHealth")
                         .field("healthSlider", &UIHealth::healthSlider)
                         .field("fill", &UIHealth::fill)
                         .field("number", &UIHealth::number)
                         .field("normal", &UIHealth::normal)
                         .field("low", &UIHealth::low);
constexpr float kLowShare = 0.3f;
}  // namespace

void UIHealth::SetDefault(float max) {
    if (auto* s = healthSlider.get()) {
        s->setMaxValue(max);
        s->setValue(max);
    }
}

void UIHealth::UpdateHealth(float value) {
    engine::ui::Slider* s = healthSlider.get();
    if (!s) return;
    s->setValue(value);
    // The threshold follows the maximum: out of 100, a value of 30 already gives the low colour
    // and 31 the normal one. Without a slider there is no maximum to compare with, hence the early
    // return above.
    if (auto* f = fill.get()) f->color = value <= kLowShare * s->maxValue() ? low : normal;
}

void UIHealth::UpdateNumber(const std::string& text) {
    if (auto* n = number.get()) n->text = text;
}

void UIHealth::ShowNumber(bool show) {
    if (auto* n = number.get()) n->object().setActive(show);
}

}  // namespace Tamsel
