#pragma once
#include "engine/core/component.h"
#include "engine/physics/layers.h"
#include "engine/routine/routine.h"
#include "toolkit/unlock/unlock_payment.h"

namespace Tamsel {

// A purchasable zone: a payer standing inside pays the price in tenths, one every time / 10
// seconds; once paid, the target unlocks, the next area appears and this one shrinks away.
class UnlockArea : public engine::Component, public UnlockPayment {
  public:
    float time = 1;
    engine::Handle<UnlockArea> nextArea;
    engine::LayerMask layer = 0;

    void ShowThisArea() { object().setActive(true); }

    void onStart() override { FindTarget(); }
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

  protected:
    void ShowNextArea() override;

  private:
    engine::RoutineHandle payRoutine_;
};

}  // namespace Tamsel
