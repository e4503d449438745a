/*
 * Reads the held keys on each update and writes their direction into the joystick; driving_
 * remembers that the keys set the stick last time and so still have to centre it.
 */
#include "engine/window/keyboard_stick.h"

#include "engine/input/input_system.h"
#include "engine/input/on_screen_joystick.h"

namespace engine {

void KeyboardStick::update(const InputSystem& in, OnScreenJoystick* joystick,
                           bool pointerHoldsStick) {
    auto held = [&](Key a, Key b) { return in.isHeld(a) || in.isHeld(b); };
    Vec2 raw{float(held(Key::D, Key::Right)) - float(held(Key::A, Key::Left)),
             float(held(Key::W, Key::Up)) - float(held(Key::S, Key::Down))};
    // Opposite keys cancel in raw (D with A gives 1 - 1 = 0), so any is worked out separately: the
    // keys then still hold the stick, at its centre.
    bool any = held(Key::D, Key::Right) || held(Key::A, Key::Left) || held(Key::W, Key::Up) ||
               held(Key::S, Key::Down);
    if (!joystick) {
        driving_ = false;
        return;
    }
    if (any && !pointerHoldsStick) {
        joystick->setRawInput(raw);  // diagonals are clamped to the unit disc by the stick
        driving_ = true;
    } else if (driving_) {
        if (!pointerHoldsStick) joystick->setRawInput({0, 0});
        driving_ = false;
    }
}

}  // namespace engine
