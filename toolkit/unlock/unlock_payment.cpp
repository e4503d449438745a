/*
 * Takes the price of an unlock area in portions and opens its target. FindTarget fetches the
 * target and its price; PayRoutine then loops over Portion and Pay, adding accepted portions to
 * payGold. Once the price is covered, it unlocks the target, calls ShowNextArea and shrinks the
 * area away.
 */
#include "toolkit/unlock/unlock_payment.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/routine/routine_waits.h"
#include "engine/tween/transform_tweens.h"
#include "toolkit/currency/currency_manager.h"

namespace Tamsel {

IUnlockPerson* UnlockPayment::PayerOf(engine::Collider& other) {
    return other.object().getComponentInChildren<IUnlockPerson>();
}

// A price of 25 gives twelve portions of 2, then one of 1: the outer min keeps payGold from
// passing the price.
int UnlockPayment::Portion(int unlockGold, int payGold) {
    return std::min(unlockGold - payGold, std::max(unlockGold / 10, 1));
}

void UnlockPayment::FindTarget() {
    engine::Transform* target = unlockTarget.get();
    if (!target) return;
    iUnlockArea = InterfaceRef<IUnlockArea>::On(&target->object());
    if (auto* area = iUnlockArea.get()) unlockGold = area->NeedGold();
}

engine::Routine UnlockPayment::PayRoutine(engine::Component& area,
                                          InterfaceRef<IUnlockPerson> payer, float interval,
                                          float countTime) {
    while (!unlock && player) {
        co_await engine::waitSeconds(interval);
        // Tested before paying, so the target opens one interval after the last portion, and a
        // price of 0 opens it after the first interval with nothing taken.
        if (payGold >= unlockGold) {
            unlock = true;
            if (auto* target = iUnlockArea.get()) target->Unlock(true);
            ShowNextArea();
            HideSelf(area);
            co_return;
        }
        const int portion = Portion(unlockGold, payGold);
        // A refused payment is tried again at the next interval.
        if (Pay(payer.get(), portion, countTime)) payGold += portion;
    }
}

bool UnlockPayment::Pay(IUnlockPerson* payer, int portion, float countTime) {
    if (!payer) return false;
    if (payer->UseManager()) return CurrencyManager::Instance()->PayGold(portion, countTime);
    return payer->PayGold(portion);
}

void UnlockPayment::HideSelf(engine::Component& area) {
    engine::Handle<engine::SceneObject> self(&area.object());
    engine::tweenLocalScale(area.transform(), 0.0f, 0.3f).onComplete([self] {
        if (auto* o = self.get()) o->setActive(false);
    });
}

}  // namespace Tamsel
