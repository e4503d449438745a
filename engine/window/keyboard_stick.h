#pragma once

namespace engine {

class InputSystem;
class OnScreenJoystick;

// WASD and the arrow keys as a stick: while any of them is held the joystick reads their
// direction; releasing the last one recentres it, unless a pointer is holding the stick.
class KeyboardStick {
  public:
    void update(const InputSystem& input, OnScreenJoystick* joystick, bool pointerHoldsStick);

  private:
    bool driving_ = false;
};

}  // namespace engine
