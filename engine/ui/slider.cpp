/*
 * Keeps a slider's value and moves its fill and handle to match. Pointer input becomes a fraction
 * of the control's screen width, then a value, and ends in set like the other setters; set clamps,
 * drops unchanged values, places the visuals and then notifies.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect.h"

namespace engine::ui {

void Slider::onCreate() {
    Selectable::onCreate();
    placeVisuals();
}

float Slider::clampValue(float v) const {
    // The limits may be given in reverse, but std::clamp needs the lower one first.
    float lo = std::min(min_, max_);
    float hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    placeVisuals();
    if (notify) onValueChanged.raise(v);
}

void Slider::setMinValue(float v) {
    min_ = v;
    setValue(value_);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    setValue(value_);
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    setValue(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (min_ == max_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
    // With a range of 10 to 20, 0.25 gives 12.5, which whole numbers round to 13.
    setValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::placeVisuals() const {
    float n = normalizedValue();
    if (Rect* fill = fillRect.get()) fill->anchorMax.x = n;
    if (Rect* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = n;
}

void Slider::setFromPointer(Vec2 position) {
    if (!isInteractable()) return;
    const Rect* r = getComponent<Rect>();
    if (!r) return;
    Box box = r->screenBox();
    if (box.width() <= 0) return;
    setNormalizedValue((position.x - box.min.x) / box.width());
}

void Slider::onPointerDown(const PointerEvent& e) {
    setFromPointer(e.position);
}

void Slider::onPointerDrag(const PointerEvent& e) {
    setFromPointer(e.position);
}

}  // namespace engine::ui
