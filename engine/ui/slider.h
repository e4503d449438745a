#pragma once
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Rect;

// A value between a minimum and a maximum, dragged from left to right. The value is kept
// within the range (and whole with wholeNumbers); a change raises onValueChanged with the
// new value. The fill rectangle's right anchor and the handle's anchors follow the value.
class Slider : public Selectable, public PointerDownReceiver, public PointerDragReceiver {
  public:
    Event<float> onValueChanged;
    Handle<Rect> fillRect;
    Handle<Rect> handleRect;

    void onCreate() override;

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // Changing the range or wholeness brings the value into it, notifying if it moved.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool whole);
    // Where the value lies in the range, 0..1.
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;

  private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    void placeVisuals() const;
    void setFromPointer(Vec2 position);

    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

}  // namespace engine::ui
