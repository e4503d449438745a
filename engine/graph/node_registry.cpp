/*
 * Holds the single table from node type names to factories, filled by registrars and read by name
 * to create nodes.
 */
#include "engine/graph/node_registry.h"

#include "engine/core/log.h"

namespace engine::graph {

NodeRegistry& NodeRegistry::instance() {
    // Built on first call, so registrars running during static initialization find it ready
    // whatever their order.
    static NodeRegistry registry;
    return registry;
}

void NodeRegistry::add(std::string name, Factory factory) {
    if (contains(name)) {
        Log::error("Graph node type \"" + name + "\" is registered twice");
        return;
    }
    factories_.emplace(std::move(name), std::move(factory));
}

std::unique_ptr<Node> NodeRegistry::create(std::string_view name) const {
    auto it = factories_.find(name);
    // An unknown name gives null, which the caller has to check.
    return it == factories_.end() ? nullptr : it->second();
}

}  // namespace engine::graph
