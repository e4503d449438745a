/*
 * Counts down one clock per person in triggerPersonsTime, driven by repeated Stay calls and ended
 * by Exit. The first Stay only stores preTime, later ones subtract frameTime, and the call after
 * the clock reaches 0 or less fires the receiver.
 */
#include "toolkit/unlock/wait_on_stop_clock.h"

#include "toolkit/unlock/wait_trigger_lookup.h"

namespace Tamsel {

void WaitOnStopClock::FindReceiver(engine::Component& self) {
    _trigger = WaitTriggerLookup::Receiver(self, triggerTarget.get());
}

void WaitOnStopClock::Stay(engine::Collider& other, float frameTime, const Rules& rules) {
    IWaitTriggerPerson* person = WaitTriggerLookup::Person(layer, other);
    if (!person) return;
    if (rules.mustStop && person->GetSpeed() > 0) return;
    UITrigger = WaitTriggerLookup::Display(UI.get());
    float* left = triggerPersonsTime.find(person);
    if (!left) {
        if (auto* ui = UITrigger.get()) ui->TriggerEnter(preTime);
        triggerPersonsTime.emplace(person, preTime);
        return;
    }
    if (*left > 0) {
        *left -= frameTime;
        return;
    }
    // With once set the clock stays expired, so when another person's exit clears the flag, this
    // one can fire on its next Stay without a new wait.
    if (!rules.once) *left = preTime;
    if (rules.fired) {
        if (rules.once && *rules.fired) return;
        *rules.fired = true;
    }
    if (auto* receiver = _trigger.get()) receiver->TriggerEnter(&other);
}

void WaitOnStopClock::Exit(engine::Collider& other, bool* fired) {
    IWaitTriggerPerson* person = WaitTriggerLookup::Person(layer, other);
    // A person without a clock changes nothing, not even the fired flag.
    if (!person || !triggerPersonsTime.contains(person)) return;
    if (fired) *fired = false;
    triggerPersonsTime.erase(person);
    if (auto* receiver = _trigger.get()) receiver->TriggerExit(&other);
    if (auto* ui = UITrigger.get()) ui->TriggerExit();
}

}  // namespace Tamsel
