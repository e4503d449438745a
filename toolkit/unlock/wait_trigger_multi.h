#pragma once
#include "engine/core/component.h"
#include "engine/core/handle_map.h"
#include "engine/physics/layers.h"
#include "toolkit/core/interface_ref.h"
#include "toolkit/unlock/wait_trigger_interfaces.h"

namespace Tamsel {

// Times every person inside on a clock of its own and calls the receiver again every
// waitTime for as long as the person stays.
class WaitTriggerMulti : public engine::Component {
  public:
    float waitTime = 1;
    engine::LayerMask layer = 0;
    engine::Handle<engine::Transform> triggerTarget;
    engine::Handle<engine::Transform> UI;
    InterfaceRef<IWaitTrigger> _trigger;
    InterfaceRef<IWaitTriggerUI> UITrigger;
    // Keyed by handle: a person made after another was destroyed starts its own countdown.
    engine::HandleMap<IWaitTriggerPerson, float> triggerPersonsTime;

    void onStart() override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace Tamsel
