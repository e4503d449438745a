#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

// The on-screen jump for touch screens: a press on it jumps at once, like Space, while another
// finger keeps the stick.
class JumpButton : public engine::Component, public engine::ui::PointerDownReceiver {
  public:
    void onPointerDown(const engine::ui::PointerEvent& e) override;
};
