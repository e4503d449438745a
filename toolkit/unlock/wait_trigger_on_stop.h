#pragma once
#include "engine/core/component.h"
#include "toolkit/unlock/wait_on_stop_clock.h"

namespace Tamsel {

// Calls its receiver once a person inside has stood still for preTime; again every preTime
// while it stays still, or only once for the whole trigger with triggerOnce until someone
// leaves.
class WaitTriggerOnStop : public engine::Component, public WaitOnStopClock {
  public:
    bool triggerOnce = false;
    bool _triggered = false;

    void onStart() override { FindReceiver(*this); }
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override { Exit(other, &_triggered); }
};

}  // namespace Tamsel
