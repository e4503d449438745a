#pragma once
#include "engine/routine/routine.h"
#include "toolkit/unlock/unlock_payment.h"
#include "toolkit/unlock/wait_trigger.h"

namespace Tamsel {

// An unlock area that starts charging only after its payer has stood in it for waitTime.
// The wait trigger forgets the payer once the wait fires, so leaving after that does not
// stop the payment.
class UnlockAreaWithWait : public WaitTrigger, public IWaitTrigger, public UnlockPayment {
  public:
    float unlockTime = 1;
    engine::Handle<UnlockAreaWithWait> nextArea;
    InterfaceRef<IUnlockPerson> unlockPerson;

    void ShowThisArea() { object().setActive(true); }

    void onStart() override;
    void TriggerEnter(engine::Collider* other) override;
    void TriggerExit(engine::Collider* other) override;

  protected:
    void ShowNextArea() override;

  private:
    engine::RoutineHandle payRoutine_;
};

}  // namespace Tamsel
