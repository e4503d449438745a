/*
 * Times a single person with a routine and reports the result to a receiver and an optional
 * display. Entering stores the person and collider and starts WaitRoutine; leaving early stops it
 * and reports the exit. Both paths end in Forget, so triggerPerson is set only while a wait is
 * pending.
 */
#include "toolkit/unlock/wait_trigger.h"

#include "engine/assets/registrar.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/routine/routine_waits.h"
#include "toolkit/unlock/wait_trigger_lookup.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<WaitTrigger>("WaitTrigger")
                               .field("waitTime", &WaitTrigger::waitTime)
                               .field("layer", &WaitTrigger::layer)
                               .field("triggerTarget", &WaitTrigger::triggerTarget)
                               .field("UI", &WaitTrigger::UI);
}  // namespace

void WaitTrigger::onStart() {
    _trigger = WaitTriggerLookup::Receiver(*this, triggerTarget.get());
}

void WaitTrigger::onTriggerEnter(engine::Collider& other) {
    if (!TamselExtensions::CompareLayer(layer, other)) return;
    OnEnter(other);
}

void WaitTrigger::OnEnter(engine::Collider& other) {
    // A collider on the layers without a person still takes the place of the one timed.
    triggerPerson = other.object().getComponent<IWaitTriggerPerson>();
    if (!triggerPerson) return;
    UITrigger = WaitTriggerLookup::Display(UI.get());
    cache = &other;
    waitRoutine_ = engine::startRoutine(*this, WaitRoutine());
}

void WaitTrigger::onTriggerExit(engine::Collider& other) {
    if (!TamselExtensions::CompareLayer(layer, other)) return;
    IWaitTriggerPerson* person = other.object().getComponent<IWaitTriggerPerson>();
    // After the wait has fired triggerPerson is empty, so a later exit ends here and the receiver
    // gets no TriggerExit for it.
    if (!person || !(triggerPerson == person)) return;
    waitRoutine_.stop();
    if (auto* ui = UITrigger.get()) ui->TriggerExit();
    if (auto* receiver = _trigger.get()) receiver->TriggerExit(&other);
    Forget();
}

engine::Routine WaitTrigger::WaitRoutine() {
    if (!triggerPerson) co_return;
    if (auto* ui = UITrigger.get()) ui->TriggerEnter(waitTime);
    if (auto* receiver = _trigger.get()) receiver->TriggerBefore(waitTime);
    co_await engine::waitSeconds(waitTime);
    // The person can be gone by the end of the wait; the routine then ends without telling display
    // or receiver.
    if (!triggerPerson) co_return;
    if (auto* ui = UITrigger.get()) ui->TriggerExit();
    // Taken out first because Forget empties cache. Forgetting before the call means the receiver
    // already finds the trigger idle and ready for another person.
    engine::Collider* fired = cache.get();
    Forget();
    if (auto* receiver = _trigger.get()) receiver->TriggerEnter(fired);
}

void WaitTrigger::Forget() {
    triggerPerson.reset();
    cache.reset();
}

}  // namespace Tamsel
