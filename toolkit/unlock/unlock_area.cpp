/*
 * Starts and stops the payment for a zone as a payer enters and leaves its trigger. Entering
 * stores the payer's transform in player and launches PayRoutine, whose handle is kept so that
 * leaving can stop it. The payment itself comes from UnlockPayment, which this class adapts to
 * trigger events.
 */
#include "toolkit/unlock/unlock_area.h"

#include "engine/assets/registrar.h"
#include "engine/physics/collider.h"
#include "engine/routine/routine_scheduler.h"
#include "toolkit/core/world_extensions.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<UnlockArea>("UnlockArea")
                               .field("time", &UnlockArea::time)
                               .field("unlockTarget", &UnlockArea::unlockTarget)
                               .field("nextArea", &UnlockArea::nextArea)
                               .field("layer", &UnlockArea::layer)
                               .field("unlockGold", &UnlockArea::unlockGold);
}  // namespace

void UnlockArea::onTriggerEnter(engine::Collider& other) {
    if (!TamselExtensions::CompareLayer(layer, other)) return;
    IUnlockPerson* payer = PayerOf(other);
    if (!payer) return;
    player = &other.transform();
    // The interval is a tenth of time: with time 2, one payment step comes every 0.2 seconds.
    payRoutine_ = engine::startRoutine(*this, PayRoutine(*this, payer, time / 10, 0));
}

void UnlockArea::onTriggerExit(engine::Collider& other) {
    // Applies the same two tests as on entry, so that an object which could never have started a
    // payment doesn't stop one by leaving.
    if (!TamselExtensions::CompareLayer(layer, other) || !PayerOf(other)) return;
    player.reset();
    payRoutine_.stop();
}

void UnlockArea::ShowNextArea() {
    if (auto* next = nextArea.get()) next->ShowThisArea();
}

}  // namespace Tamsel
