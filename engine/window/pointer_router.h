#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/runtime.h"

namespace engine {

class OnScreenJoystick;

// Routes mouse and finger presses, in screen pixels from the top-left: to the UI when the
// press lands on it, else to the on-screen joystick when it lands on the lower half of the
// screen. A pointer keeps the receiver of its press until it is released; one pointer at a
// time holds the joystick and one the UI.
class PointerRouter {
  public:
    static constexpr int64_t kMouse = -1;

    explicit PointerRouter(Runtime& rt) : rt_(rt) {}

    void down(int64_t pointer, Vec2 pixel);
    void move(int64_t pointer, Vec2 pixel);
    void up(int64_t pointer, Vec2 pixel);
    // Releases every held pointer (focus lost, game paused).
    void releaseAll();
    bool joystickHeld() const { return joystickPointer_.has_value(); }

  private:
    OnScreenJoystick* joystick() const;
    Vec2 toUi(Vec2 pixel) const;

    Runtime& rt_;
    std::optional<int64_t> joystickPointer_;
    std::optional<int64_t> uiPointer_;
    Vec2 uiLast_{0, 0};
};

}  // namespace engine
