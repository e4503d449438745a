#pragma once
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

// Raises onClick when clicked while interactable.
class Button : public Selectable, public PointerClickReceiver {
  public:
    Event<> onClick;

    void onPointerClick(const PointerEvent&) override {
        if (isInteractable()) onClick.raise();
    }
};

}  // namespace engine::ui
