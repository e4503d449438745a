/*
 * Two components answer calls from the toolkit: one writes a bag's total to a text and the log,
 * the other raises a gate by 3 units.
 */
#include "examples/carry/carry_props.h"

#include <string>

#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"

namespace Tamsel::showcase {

void BagCounter::BagCountChange(int total) {
    const std::string shown = std::to_string(total);
    if (auto* t = text.get()) t->text = shown;
    engine::Log::info("carry: bag holds " + shown);
}

void ShowcaseGate::Unlock(bool open) {
    // The flag lets the gate rise once; a repeated call would start another rise from wherever the
    // gate then stands.
    if (!open || opened) return;
    opened = true;
    engine::tweenLocalPosition(transform(), transform().localPosition() + engine::Vec3(0, 3, 0),
                               0.6f);
    engine::Log::info("carry: " + object().name() + " unlocked");
}

}  // namespace Tamsel::showcase
