#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// The on-screen stick: a press places it, dragging within `handleRange` pixels deflects it,
// a release recentres it. Axes are in [-1, 1] after the dead zone. Keyboard and autoplay
// may drive the axes directly instead.
class OnScreenJoystick : public Component {
  public:
    float handleRange = 100;  // pixels of drag for a full deflection
    float deadZone = 0.1f;    // deflections below this read as zero

    float Horizontal() const { return axes_.x; }
    float Vertical() const { return axes_.y; }
    Vec2 Direction() const { return axes_; }

    // Pointer side (window, touch).
    void pointerDown(Vec2 screenPosition);
    void pointerDrag(Vec2 screenPosition);
    void pointerUp();
    bool pressed() const { return pressed_; }
    Vec2 origin() const { return origin_; }
    Vec2 handleOffset() const { return handle_; }

    // Direct side (keyboard, autoplay, replays): a raw deflection, clamped to the unit disc.
    void setRawInput(Vec2 raw);

  private:
    void apply(Vec2 raw);

    Vec2 axes_{0, 0};
    Vec2 origin_{0, 0};
    Vec2 handle_{0, 0};
    bool pressed_ = false;
};

}  // namespace engine
