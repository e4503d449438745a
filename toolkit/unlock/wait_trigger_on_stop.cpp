/*
 * Feeds each stay callback into the shared stop clock with the frame's time and this trigger's own
 * rules.
 */
#include "toolkit/unlock/wait_trigger_on_stop.h"

#include "engine/assets/registrar.h"
#include "engine/core/time.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<WaitTriggerOnStop>("WaitTriggerOnStop")
                               .field("preTime", &WaitTriggerOnStop::preTime)
                               .field("layer", &WaitTriggerOnStop::layer)
                               .field("triggerTarget", &WaitTriggerOnStop::triggerTarget)
                               .field("UI", &WaitTriggerOnStop::UI)
                               .field("triggerOnce", &WaitTriggerOnStop::triggerOnce);
}  // namespace

void WaitTriggerOnStop::onTriggerStay(engine::Collider& other) {
    // Standing still is required here. _triggered is set at every firing but blocks further ones
    // only with triggerOnce; it is passed by address so Stay can write it.
    Stay(other, time().deltaTime, {true, triggerOnce, &_triggered});
}

}  // namespace Tamsel
