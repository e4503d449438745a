#pragma once
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

// Raises onClick when clicked while interactable. A default button is also clicked by the
// submit keys (Return, Space) while it is shown.
class Button : public Selectable, public PointerClickReceiver {
  public:
    Event<> onClick;
    bool isDefault = false;

    void onPointerClick(const PointerEvent&) override {
        if (isInteractable()) onClick.raise();
    }
};

}  // namespace engine::ui
