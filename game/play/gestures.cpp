/*
 * Turns a wanted stick position or a button tap into pointer events, appended to the caller's
 * list. The stick is pressed once and then dragged: held_ and at_ carry the press and its last
 * position between calls, so letGo() lifts where the finger is. A tap uses the same pointer but
 * leaves that state alone, so let go of the stick first.
 */
#include "game/play/gestures.h"

#include "engine/core/runtime.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/ui/rect.h"

namespace play {

using engine::InputEvent;
using engine::Vec2;

// On a 540 by 960 screen this is (270, 768).
Vec2 Gestures::StickHome(engine::Runtime& rt) {
    return {float(rt.screen().width) * 0.5f, float(rt.screen().height) * 0.8f};
}

void Gestures::steer(engine::Runtime& rt, Vec2 axes, std::vector<InputEvent>& out) {
    // A centred stick is a lifted finger, not a drag back to the home position.
    if (glm::length(axes) == 0.0f) {
        letGo(out);
        return;
    }
    engine::OnScreenJoystick* stick = nullptr;
    for (engine::OnScreenJoystick* j : rt.findAll<engine::OnScreenJoystick>()) {
        if (j->isActiveAndEnabled()) {
            stick = j;
            break;
        }
    }
    if (!stick) return;
    Vec2 home = StickHome(rt);
    if (!held_) {
        out.push_back(InputEvent::pointerDown(pointer_, home));
        held_ = true;
        at_ = home;
    }
    // Screen y grows downwards; stick up is a drag towards the top.
    Vec2 to = home + Vec2(axes.x, -axes.y) * stick->handleRange;
    if (to != at_) {
        out.push_back(InputEvent::pointerMove(pointer_, to));
        at_ = to;
    }
}

void Gestures::letGo(std::vector<InputEvent>& out) {
    if (!held_) return;
    out.push_back(InputEvent::pointerUp(pointer_, at_));
    held_ = false;
}

bool Gestures::tap(engine::Runtime& rt, const engine::SceneObject& target,
                   std::vector<InputEvent>& out) const {
    const auto* rect = target.getComponent<engine::ui::Rect>();
    if (!rect || !target.activeInHierarchy()) return false;
    // The UI measures from the bottom-left, y up.
    Vec2 c = rect->screenBox().center();
    // With a height of 960, a centre 100 above the bottom becomes pixel y 860.
    Vec2 pixel{c.x, float(rt.screen().height) - c.y};
    out.push_back(InputEvent::pointerDown(pointer_, pixel));
    out.push_back(InputEvent::pointerUp(pointer_, pixel));
    return true;
}

}  // namespace play
