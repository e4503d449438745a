/*
 * Connects the unlock payment to WaitTrigger, so that paying begins when that base reports an
 * entry through TriggerEnter instead of directly on contact. The payer is kept in unlockPerson and
 * its transform in player for as long as it stays, and TriggerExit stops the routine and clears
 * both.
 */
#include "toolkit/unlock/unlock_area_with_wait.h"

#include "engine/assets/registrar.h"
#include "engine/physics/collider.h"
#include "engine/routine/routine_scheduler.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<UnlockAreaWithWait>("UnlockAreaWithWait")
                               .base<WaitTrigger>()
                               .field("unlockTime", &UnlockAreaWithWait::unlockTime)
                               .field("unlockTarget", &UnlockAreaWithWait::unlockTarget)
                               .field("nextArea", &UnlockAreaWithWait::nextArea)
                               .field("unlockGold", &UnlockAreaWithWait::unlockGold);
}  // namespace

void UnlockAreaWithWait::onStart() {
    // This override hides the base's onStart from the engine, so the base's own setup has to be
    // called explicitly.
    WaitTrigger::onStart();
    FindTarget();
}

void UnlockAreaWithWait::TriggerEnter(engine::Collider* other) {
    // The collider comes as a pointer and may be null; that case and an object that can't pay both
    // end here, before any state changes.
    IUnlockPerson* payer = other ? PayerOf(*other) : nullptr;
    if (!payer) return;
    player = &other->transform();
    unlockPerson = payer;
    const float interval = unlockTime / 10;
    // Passes the interval as the last argument too, where UnlockArea passes 0. With unlockTime 2,
    // both are 0.2 seconds.
    payRoutine_ = engine::startRoutine(*this, PayRoutine(*this, unlockPerson, interval, interval));
}

void UnlockAreaWithWait::TriggerExit(engine::Collider* other) {
    // The departure of something that can't pay leaves a running payment untouched.
    if (!other || !PayerOf(*other)) return;
    payRoutine_.stop();
    player.reset();
    unlockPerson.reset();
}

void UnlockAreaWithWait::ShowNextArea() {
    if (auto* next = nextArea.get()) next->ShowThisArea();
}

}  // namespace Tamsel
