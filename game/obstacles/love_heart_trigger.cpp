/*
 * Switches the effect on when a collider enters and off when one leaves, with the same Counts test
 * for both: the layer must be in the mask and the transform must not be listed in withOut.
 */
#include "game/obstacles/love_heart_trigger.h"

#include "engine/assets/registrar.h"
#include "engine/physics/collider.h"
#include "toolkit/core/collection_extensions.h"
#include "toolkit/core/world_extensions.h"

namespace {
const auto kRegistration = engine::Registrar<LoveHeartTrigger>("LoveHeartTrigger")
                               .field("layerMask", &LoveHeartTrigger::layerMask)
                               .field("system", &LoveHeartTrigger::system)
                               .field("withOut", &LoveHeartTrigger::withOut);
}  // namespace

bool LoveHeartTrigger::Counts(engine::Collider& other) const {
    if (!Tamsel::TamselExtensions::CompareLayer(layerMask, other)) return false;
    const engine::Handle<engine::Transform> who(&other.transform());
    return !Tamsel::TamselExtensions::Inside(who, withOut);
}

void LoveHeartTrigger::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject* effect = system.get();
    if (effect && Counts(other)) effect->setActive(true);
}

// Testing again here keeps a collider that does not count from hiding the effect while another one
// is showing it.
void LoveHeartTrigger::onTriggerExit(engine::Collider& other) {
    engine::SceneObject* effect = system.get();
    if (effect && Counts(other)) effect->setActive(false);
}
