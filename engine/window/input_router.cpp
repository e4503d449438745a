/*
 * Decides who receives each input event. A press over the UI is claimed by the event system, one
 * elsewhere in the lower half of the screen by the on-screen joystick; keys are offered to UI
 * buttons before the InputSystem where they can press one. uiPointer_ and joystickPointer_
 * remember the claiming pointer until its release, so its moves go to the same receiver wherever
 * they land.
 */
#include "engine/window/input_router.h"

#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/ui/event_system.h"

namespace engine {

void InputRouter::handle(const InputEvent& e) {
    if (!connected_) return;
    // Told before routing, so it also hears of events that nobody takes, but not of those dropped
    // while disconnected.
    if (observer) observer(e);
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            pointerDown(e.pointer, e.pixel);
            break;
        case InputEvent::Type::PointerMove:
            pointerMove(e.pointer, e.pixel);
            break;
        case InputEvent::Type::PointerUp:
            pointerUp(e.pointer, e.pixel);
            break;
        case InputEvent::Type::KeyDown:
            keyDown(e.key, e.repeat);
            break;
        case InputEvent::Type::KeyUp:
            keyUp(e.key);
            break;
    }
}

void InputRouter::beforeFrame() {
    keyboardStick_.update(rt_.system<InputSystem>(), joystick(), joystickHeld());
}

void InputRouter::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Pausing lets go of the stick; the position is unused for that. A UI press stays claimed, so
    // a button that pauses on press still gets its release.
    if (paused && joystickPointer_) pointerUp(*joystickPointer_, {0, 0});
    Log::info(paused ? "Game paused" : "Game resumed");
}

OnScreenJoystick* InputRouter::joystick() const {
    for (OnScreenJoystick* j : rt_.findAll<OnScreenJoystick>()) {
        if (j->isActiveAndEnabled()) return j;
    }
    return nullptr;
}

// The UI measures from the bottom-left corner, y up.
Vec2 InputRouter::toUi(Vec2 pixel) const {
    // On a screen 1080 high, pixel y 100 becomes 980.
    return {pixel.x, float(rt_.screen().height) - pixel.y};
}

void InputRouter::pointerDown(int64_t pointer, Vec2 pixel) {
    ui::EventSystem* es = ui::EventSystem::current();
    // One pointer works the UI at a time. A second finger over the UI meanwhile falls through to
    // the joystick test.
    if (!uiPointer_ && es && es->isPointerOverUi(toUi(pixel))) {
        uiPointer_ = pointer;
        uiLast_ = pixel;
        // A finger sends no hover before it touches, so the move brings the event system to the
        // spot ahead of the press.
        es->pointerMove(toUi(pixel));
        es->pointerDown(toUi(pixel));
        return;
    }
    // Pixel y grows downwards, so on a screen 1080 high the stick takes presses from y 540 on.
    if (paused_ || joystickPointer_ || pixel.y < float(rt_.screen().height) * 0.5f) return;
    if (OnScreenJoystick* j = joystick()) {
        joystickPointer_ = pointer;
        j->pointerDown(pixel);
    }
}

void InputRouter::pointerMove(int64_t pointer, Vec2 pixel) {
    // An empty optional equals no id, so this matches just the pointer that took the stick.
    if (joystickPointer_ == pointer) {
        if (OnScreenJoystick* j = joystick()) j->pointerDrag(pixel);
        return;
    }
    ui::EventSystem* es = ui::EventSystem::current();
    if (!es) return;
    if (uiPointer_ == pointer) {
        uiLast_ = pixel;
        es->pointerMove(toUi(pixel));
    } else if (!uiPointer_ && pointer == kMouse) {
        es->pointerMove(toUi(pixel));  // hover
    }
}

void InputRouter::pointerUp(int64_t pointer, Vec2 pixel) {
    if (joystickPointer_ == pointer) {
        joystickPointer_.reset();
        if (OnScreenJoystick* j = joystick()) j->pointerUp();
        return;
    }
    if (uiPointer_ == pointer) {
        // Cleared before the call, so a handler that ends up in releaseAll does not release the
        // same pointer twice.
        uiPointer_.reset();
        if (ui::EventSystem* es = ui::EventSystem::current()) es->pointerUp(toUi(pixel));
    }
}

void InputRouter::releaseAll() {
    if (joystickPointer_) pointerUp(*joystickPointer_, {0, 0});
    // No real release position exists here, so the last known one is used.
    if (uiPointer_) pointerUp(*uiPointer_, uiLast_);
}

void InputRouter::keyDown(Key k, bool repeat) {
    if (k == Key::Count) return;
    if (k == Key::Escape) {
        // A shown cancel button (the game's pause, its menu's resume) takes the key; a scene
        // without one is frozen and thawed by it.
        ui::EventSystem* es = ui::EventSystem::current();
        // A repeat neither presses cancel nor flips the pause, so holding Escape acts once.
        if (!repeat && !(es && es->cancel())) setPaused(!paused_);
        return;
    }
    if ((k == Key::Return || k == Key::Space) && !repeat) {
        ui::EventSystem* es = ui::EventSystem::current();
        if (es && es->submit()) {
            // Lets keyUp swallow the matching release, as the InputSystem was not told of the
            // press.
            submitted_[static_cast<size_t>(k)] = true;
            return;
        }
    }
    // keyUp has no such test, so a key held when the pause began can still be released.
    if (paused_) return;
    rt_.system<InputSystem>().keyDown(k);
}

void InputRouter::keyUp(Key k) {
    if (k == Key::Count) return;
    if (submitted_[static_cast<size_t>(k)]) {
        submitted_[static_cast<size_t>(k)] = false;
        return;
    }
    rt_.system<InputSystem>().keyUp(k);
}

}  // namespace engine
