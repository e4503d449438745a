/*
 * Hands each pointer's events to whatever took its press. down() stores the pointer's id for the
 * UI or the joystick, move() and up() compare against those two ids, and up() clears them. The
 * joystick gets pixels as they come, the UI gets them flipped by toUi().
 */
#include "engine/window/pointer_router.h"

#include "engine/input/on_screen_joystick.h"
#include "engine/ui/event_system.h"

namespace engine {

OnScreenJoystick* PointerRouter::joystick() const {
    for (OnScreenJoystick* j : rt_.findAll<OnScreenJoystick>()) {
        if (j->isActiveAndEnabled()) return j;
    }
    return nullptr;
}

// The UI measures from the bottom-left corner, y up.
Vec2 PointerRouter::toUi(Vec2 pixel) const {
    return {pixel.x, float(rt_.screen().height) - pixel.y};
}

void PointerRouter::down(int64_t pointer, Vec2 pixel) {
    ui::EventSystem* es = ui::EventSystem::current();
    // While one pointer holds the UI, a second press skips this test and may still take the
    // joystick, even over a button.
    if (!uiPointer_ && es && es->isPointerOverUi(toUi(pixel))) {
        uiPointer_ = pointer;
        uiLast_ = pixel;
        // Only the mouse hovers, so a finger's position first reaches the UI here, ahead of its
        // press.
        es->pointerMove(toUi(pixel));
        es->pointerDown(toUi(pixel));
        return;
    }
    // Pixel y grows downwards: on a screen 1920 high, 959 is refused and 960 accepted.
    if (joystickPointer_ || pixel.y < float(rt_.screen().height) * 0.5f) return;
    if (OnScreenJoystick* j = joystick()) {
        joystickPointer_ = pointer;
        j->pointerDown(pixel);
    }
}

void PointerRouter::move(int64_t pointer, Vec2 pixel) {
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

void PointerRouter::up(int64_t pointer, Vec2 pixel) {
    if (joystickPointer_ == pointer) {
        joystickPointer_.reset();
        if (OnScreenJoystick* j = joystick()) j->pointerUp();
        return;
    }
    if (uiPointer_ == pointer) {
        uiPointer_.reset();
        if (ui::EventSystem* es = ui::EventSystem::current()) es->pointerUp(toUi(pixel));
    }
}

void PointerRouter::releaseAll() {
    if (joystickPointer_) up(*joystickPointer_, {0, 0});
    // The UI's release needs a position, so it gets the last one seen; the joystick's takes none.
    if (uiPointer_) up(*uiPointer_, uiLast_);
}

}  // namespace engine
