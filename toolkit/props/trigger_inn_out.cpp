/*
 * Switches an object on when a counting collider enters and off when one leaves. Both handlers ask
 * Counts, so the layer mask and the exclusion list apply alike to entry and exit.
 */
#include "toolkit/props/trigger_inn_out.h"

#include <algorithm>

#include "engine/assets/registrar.h"
#include "engine/physics/collider.h"

namespace Tamsel {

static const auto kRegistration = engine::Registrar<TriggerInnOut>("TriggerInnOut")
                                      .field("layerMask", &TriggerInnOut::layerMask)
                                      .field("system", &TriggerInnOut::system)
                                      .field("withOut", &TriggerInnOut::withOut);

bool TriggerInnOut::Counts(engine::Collider& other) const {
    if (!engine::maskHasLayer(layerMask, other.object().layer())) return false;
    const engine::Transform* t = &other.transform();
    // Compares with the collider's own transform, so listing a parent does not exclude colliders
    // on its children. An empty list excludes nothing.
    return std::none_of(withOut.begin(), withOut.end(), [t](const auto& h) { return h == t; });
}

void TriggerInnOut::onTriggerEnter(engine::Collider& other) {
    if (Counts(other) && system) system->setActive(true);
}

void TriggerInnOut::onTriggerExit(engine::Collider& other) {
    if (Counts(other) && system) system->setActive(false);
}

}  // namespace Tamsel
