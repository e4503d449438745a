#pragma once
#include "engine/core/component.h"
#include "engine/routine/routine.h"
#include "toolkit/core/interface_ref.h"
#include "toolkit/unlock/unlock_interfaces.h"

namespace Tamsel {

// What both kinds of unlock area share: the price, what is paid of it, and the routine that
// takes it in tenths while a payer stands inside.
class UnlockPayment {
  public:
    engine::Handle<engine::Transform> unlockTarget;
    // The payer's collider transform while it is inside.
    engine::Handle<engine::Transform> player;
    InterfaceRef<IUnlockArea> iUnlockArea;
    bool unlock = false;
    int unlockGold = 0;
    int payGold = 0;

    virtual ~UnlockPayment() = default;

    // The payer of a collider: on its object or one of its children.
    static IUnlockPerson* PayerOf(engine::Collider& other);
    // The portion taken per interval. At least 1, so that a price below 10 is paid too.
    static int Portion(int unlockGold, int payGold);

  protected:
    void FindTarget();
    // One payment every `interval` seconds until the price is reached or player is gone;
    // countTime is handed to the currency display.
    engine::Routine PayRoutine(engine::Component& area, InterfaceRef<IUnlockPerson> payer,
                               float interval, float countTime);
    virtual void ShowNextArea() = 0;

  private:
    bool Pay(IUnlockPerson* payer, int portion, float countTime);
    static void HideSelf(engine::Component& area);
};

}  // namespace Tamsel
