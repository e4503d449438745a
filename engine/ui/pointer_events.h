#pragma once
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

// One pointer (a finger or the mouse) as the event system sees it. Positions are screen
// pixels from the bottom-left corner.
struct PointerEvent {
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    int button = 0;
    // The topmost UI object under the pointer when the event was made.
    Handle<SceneObject> hit;
    // The object that took the press, while the pointer is down.
    Handle<SceneObject> pressed;
};

// Components receive pointer events by deriving from these. An event goes to the nearest
// object at or above the hit that has a receiver for it, and to every receiver on that
// object; enter and exit go to each object that the pointer comes onto or leaves.
class PointerEnterReceiver {
  public:
    virtual ~PointerEnterReceiver() = default;
    virtual void onPointerEnter(const PointerEvent& e) = 0;
};
class PointerExitReceiver {
  public:
    virtual ~PointerExitReceiver() = default;
    virtual void onPointerExit(const PointerEvent& e) = 0;
};
class PointerDownReceiver {
  public:
    virtual ~PointerDownReceiver() = default;
    virtual void onPointerDown(const PointerEvent& e) = 0;
};
class PointerUpReceiver {
  public:
    virtual ~PointerUpReceiver() = default;
    virtual void onPointerUp(const PointerEvent& e) = 0;
};
// A press and a release on the same receiver.
class PointerClickReceiver {
  public:
    virtual ~PointerClickReceiver() = default;
    virtual void onPointerClick(const PointerEvent& e) = 0;
};
// The pointer moved while pressed on this receiver.
class PointerDragReceiver {
  public:
    virtual ~PointerDragReceiver() = default;
    virtual void onPointerDrag(const PointerEvent& e) = 0;
};

}  // namespace engine::ui
