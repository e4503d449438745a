#pragma once
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

// Raises onClick when clicked while interactable. A default button is also clicked by the
// submit keys (Return, Space) while it is shown, a cancel button by the cancel key (Escape).
class Button : public Selectable, public PointerClickReceiver {
  public:
    Event<> onClick;
    bool isDefault = false;
    bool isCancel = false;

    void onPointerClick(const PointerEvent&) override { press(); }
    // What a click does: raises onClick while interactable. False when it could not.
    bool press() {
        if (!isInteractable()) return false;
        onClick.raise();
        return true;
    }
};

}  // namespace engine::ui
