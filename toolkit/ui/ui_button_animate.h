#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace Tamsel {

// Grows a UI element while the pointer is over it and gives it a press bounce on click.
class UIButtonAnimate : public engine::Component,
                        public engine::ui::PointerEnterReceiver,
                        public engine::ui::PointerExitReceiver,
                        public engine::ui::PointerClickReceiver {
  public:
    float time = 0.25f;
    bool _enter = false;

    void onPointerEnter(const engine::ui::PointerEvent& e) override;
    void onPointerExit(const engine::ui::PointerEvent& e) override;
    void onPointerClick(const engine::ui::PointerEvent& e) override;
};

}  // namespace Tamsel
