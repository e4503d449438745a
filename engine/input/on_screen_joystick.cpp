/*
 * Turns pointer drags or raw input into stick axes, limiting the deflection to the unit disc
 * before the dead zone is applied.
 */
#include "engine/input/on_screen_joystick.h"

#include <algorithm>

namespace engine {

void OnScreenJoystick::pointerDown(Vec2 p) {
    pressed_ = true;
    origin_ = p;
    handle_ = {0, 0};
    apply({0, 0});
}

void OnScreenJoystick::pointerDrag(Vec2 p) {
    if (!pressed_) return;
    Vec2 d = p - origin_;
    // Screen y grows downwards; stick up is positive vertical.
    Vec2 raw{d.x / std::max(handleRange, 1.0f), -d.y / std::max(handleRange, 1.0f)};
    float len = glm::length(raw);
    if (len > 1.0f) raw /= len;
    // Flips y back to screen space: with a range of 100, a drag of (30, -40) gives raw (0.3, 0.4)
    // and a handle at (30, -40).
    handle_ = Vec2{raw.x, -raw.y} * handleRange;
    apply(raw);
}

void OnScreenJoystick::pointerUp() {
    pressed_ = false;
    handle_ = {0, 0};
    apply({0, 0});
}

void OnScreenJoystick::setRawInput(Vec2 raw) {
    float len = glm::length(raw);
    if (len > 1.0f) raw /= len;
    apply(raw);
}

void OnScreenJoystick::apply(Vec2 raw) {
    float len = glm::length(raw);
    // The dead zone cuts without rescaling: at 0.1, a length of 0.05 reads zero while 0.2 passes
    // unchanged.
    axes_ = len < deadZone ? Vec2{0, 0} : raw;
}

}  // namespace engine
