#include "engine/graph/custom_event.h"

#include "engine/core/runtime.h"
#include "engine/graph/graph_event_bus.h"

namespace engine::graph {

void CustomEvent::trigger(SceneObject* target, std::string_view name, std::span<const Value> args) {
    // Sending to nothing is how a missing optional collaborator is skipped.
    if (!target || target->isDestroyed()) return;
    if (auto* bus = target->runtime().findSystem<GraphEventBus>()) bus->trigger(name, target, args);
}

}  // namespace engine::graph
