/*
 * Starts or stops a full-body interaction for one effector. A stop takes effect at once, while a
 * start goes through CommonTamsel::Invoke and holds only handles during the delay.
 */
#include "toolkit/core/ik_extensions.h"

#include "engine/anim/ik/interaction_system.h"
#include "toolkit/core/common_tamsel.h"

namespace Tamsel::TamselPluginsExtensions {

void TouchTo(engine::Transform* target, engine::FullBodyEffector effector,
             engine::InteractionSystem* interactionSystem, float delay) {
    if (!interactionSystem) return;
    if (!target) {
        interactionSystem->stopInteraction(effector);
        return;
    }
    // Either side may be gone by the time the call comes.
    engine::Handle<engine::InteractionSystem> system(interactionSystem);
    // Looked up now, not when the delay ends, so a component added to the target in between is not
    // used.
    engine::Handle<engine::InteractionObject> object(
        target->object().getComponent<engine::InteractionObject>());
    CommonTamsel::Invoke(delay, [system, object, effector] {
        if (system) system->startInteraction(effector, object.get(), true);
    });
}

}  // namespace Tamsel::TamselPluginsExtensions
