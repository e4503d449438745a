/*
 * Holds the process-wide table of operations, keyed by name.
 */
#include "engine/graph/operation_registry.h"

#include "engine/core/log.h"

namespace engine::graph {

OperationRegistry& OperationRegistry::instance() {
    // Built on the first call, so static registrars in other files can add to it in whatever order
    // they are initialised.
    static OperationRegistry registry;
    return registry;
}

void OperationRegistry::add(Operation op) {
    if (operations_.contains(op.name)) {
        Log::error("Graph operation \"" + op.name + "\" is registered twice");
        return;
    }
    // Copied first because op is moved from in the same call.
    std::string name = op.name;
    operations_.emplace(std::move(name), std::move(op));
}

const Operation* OperationRegistry::find(std::string_view name) const {
    auto it = operations_.find(name);
    return it == operations_.end() ? nullptr : &it->second;
}

}  // namespace engine::graph
