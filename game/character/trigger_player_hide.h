#pragma once
#include "engine/core/component.h"

// Shrinks away, once, when anything but a computer-driven character enters it.
class TriggerPlayerHide : public engine::Component {
  public:
    bool _hide = false;

    void onTriggerEnter(engine::Collider& other) override;
};
