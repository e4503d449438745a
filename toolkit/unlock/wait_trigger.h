#pragma once
#include "engine/core/component.h"
#include "engine/physics/layers.h"
#include "engine/routine/routine.h"
#include "toolkit/core/interface_ref.h"
#include "toolkit/unlock/wait_trigger_interfaces.h"

namespace Tamsel {

// Calls its receiver once a person has stayed inside for waitTime seconds. A newer person
// replaces the one being timed; leaving before the time is up cancels the wait.
class WaitTrigger : public engine::Component {
  public:
    float waitTime = 1;
    engine::LayerMask layer = 0;
    engine::Handle<engine::Transform> triggerTarget;
    engine::Handle<engine::Transform> UI;
    InterfaceRef<IWaitTrigger> _trigger;
    InterfaceRef<IWaitTriggerPerson> triggerPerson;
    InterfaceRef<IWaitTriggerUI> UITrigger;
    engine::Handle<engine::Collider> cache;

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

  protected:
    virtual void OnEnter(engine::Collider& other);

  private:
    engine::Routine WaitRoutine();
    void Forget();

    engine::RoutineHandle waitRoutine_;
};

}  // namespace Tamsel
