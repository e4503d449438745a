/*
 * Turns a trigger entry into a won level: a collider that passes the layer test raises
 * GameWinOrFail with true, again for further entries.
 */
#include "toolkit/props/final_part.h"

#include "engine/assets/registrar.h"
#include "toolkit/core/world_extensions.h"
#include "toolkit/flow/event_manager.h"

namespace Tamsel {

namespace {
const auto kRegistration =
    engine::Registrar<FinalPart>("FinalPart").field("layer", &FinalPart::layer);
}  // namespace

void FinalPart::onTriggerEnter(engine::Collider& other) {
    if (TamselExtensions::CompareLayer(layer, other)) EventManager::GameWinOrFail.raise(true);
}

}  // namespace Tamsel
