/*
 * Fires the receiver repeatedly for each person inside, using the remaining seconds kept in
 * triggerPersonsTime. onTriggerStay creates, counts down and rewinds a person's clock;
 * onTriggerExit removes it and passes the exit on.
 */
#include "toolkit/unlock/wait_trigger_multi.h"

#include "engine/assets/registrar.h"
#include "engine/core/time.h"
#include "toolkit/unlock/wait_trigger_lookup.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<WaitTriggerMulti>("WaitTriggerMulti")
                               .field("waitTime", &WaitTriggerMulti::waitTime)
                               .field("layer", &WaitTriggerMulti::layer)
                               .field("triggerTarget", &WaitTriggerMulti::triggerTarget)
                               .field("UI", &WaitTriggerMulti::UI);
}  // namespace

void WaitTriggerMulti::onStart() {
    _trigger = WaitTriggerLookup::Receiver(*this, triggerTarget.get());
}

void WaitTriggerMulti::onTriggerStay(engine::Collider& other) {
    IWaitTriggerPerson* person = WaitTriggerLookup::Person(layer, other);
    if (!person) return;
    // Looked up for displays that watch the trigger themselves; it is told nothing.
    UITrigger = WaitTriggerLookup::Display(UI.get());
    float* left = triggerPersonsTime.find(person);
    if (!left) {
        triggerPersonsTime.emplace(person, waitTime);
        return;
    }
    // With waitTime 1 and frames of 0.4 s, the first call stores 1, the next three leave 0.6, 0.2
    // and -0.2, and the fifth rewinds to 1 and fires. The overrun is dropped, so periods run
    // slightly longer than waitTime.
    if (*left <= 0) {
        *left = waitTime;
        if (auto* receiver = _trigger.get()) receiver->TriggerEnter(&other);
    } else {
        *left -= time().deltaTime;
    }
}

void WaitTriggerMulti::onTriggerExit(engine::Collider& other) {
    IWaitTriggerPerson* person = WaitTriggerLookup::Person(layer, other);
    // erase also tells whether the person had a clock; without one no exit is reported.
    if (!person || !triggerPersonsTime.erase(person)) return;
    if (auto* receiver = _trigger.get()) receiver->TriggerExit(&other);
}

}  // namespace Tamsel
