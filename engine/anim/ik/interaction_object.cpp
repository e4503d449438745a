/*
 * Scans the object's targets in search order and stops at the first one set for the effector.
 */
#include "engine/anim/ik/interaction_object.h"

namespace engine {

InteractionTarget* InteractionObject::targetFor(FullBodyEffector effector) const {
    for (InteractionTarget* t : object().getComponentsInChildren<InteractionTarget>(true)) {
        if (t->effector == effector) return t;
    }
    return nullptr;
}

}  // namespace engine
