#pragma once
#include "engine/core/component.h"

namespace engine::ui {

// A control the pointer can operate: a button, a toggle, a slider.
class Selectable : public Component {
  public:
    bool interactable = true;

    void onCreate() override;
    // Its own flag, its object live and no opacity group turning interaction off.
    bool isInteractable() const;
};

}  // namespace engine::ui
