/*
 * Starts a routine that waits waitTime and then sets one animator parameter, with type choosing
 * the setter and the value field.
 */
#include "toolkit/state/auto_default_animation.h"

#include "engine/routine/routine_scheduler.h"
#include "toolkit/core/common_tamsel.h"

namespace Tamsel {

void AutoDefaultAnimation::onStart() {
    engine::startRoutine(*this, Apply());
}

engine::Routine AutoDefaultAnimation::Apply() {
    co_await CommonTamsel::GetWait(waitTime);
    // Resolved after the wait, because the animator may have gone by then; in that case nothing is
    // set.
    engine::Animator* a = ani.get();
    if (!a) co_return;
    switch (type) {
        case AnimationType::Trigger:
            a->setTrigger(aniName);
            break;
        case AnimationType::Bool:
            a->setBool(aniName, valueBool);
            break;
        case AnimationType::Int:
            a->setInteger(aniName, valueInt);
            break;
        case AnimationType::Float:
            a->setFloat(aniName, valueFloat);
            break;
    }
}

}  // namespace Tamsel
