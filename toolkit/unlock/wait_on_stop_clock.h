#pragma once
#include "engine/core/component.h"
#include "engine/core/handle_map.h"
#include "engine/physics/layers.h"
#include "toolkit/core/interface_ref.h"
#include "toolkit/unlock/wait_trigger_interfaces.h"

namespace Tamsel {

// The clocks of the wait triggers that fire once a person has stood still for preTime: each
// person inside has its own, paused (not reset) while it moves.
class WaitOnStopClock {
  public:
    float preTime = 0.25f;
    engine::LayerMask layer = 0;
    engine::Handle<engine::Transform> triggerTarget;
    engine::Handle<engine::Transform> UI;
    InterfaceRef<IWaitTrigger> _trigger;
    InterfaceRef<IWaitTriggerUI> UITrigger;
    // Keyed by handle: a person made after another was destroyed starts its own countdown.
    engine::HandleMap<IWaitTriggerPerson, float> triggerPersonsTime;

    virtual ~WaitOnStopClock() = default;

  protected:
    struct Rules {
        bool mustStop = true;
        // One firing for the whole trigger until someone leaves, instead of one per expiry.
        bool once = false;
        // The trigger's fired flag, when it keeps one.
        bool* fired = nullptr;
    };

    void FindReceiver(engine::Component& self);
    void Stay(engine::Collider& other, float frameTime, const Rules& rules);
    // Forgets a known person (clearing the fired flag first) and tells receiver and display.
    void Exit(engine::Collider& other, bool* fired = nullptr);
};

}  // namespace Tamsel
