#include "toolkit/props/final_part.h"

#include "engine/assets/registrar.h"
#include "engine/physics/collider.h"
#include "toolkit/flow/event_manager.h"

namespace Tamsel {
namespace {
const auto kRegistration = engine::Registrar<FinalPart>("FinalPart").field("layer", &FinalPart::layer);
}  // namespace

void FinalPart::onTriggerEnter(engine::Collider& other) {
    if (engine::maskHasLayer(layer, other.object().layer())) EventManager::GameWinOrFail.raise(true);
}

}  // namespace Tamsel
