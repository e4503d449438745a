/*
 * Connects a global bus event to a graph run. define() creates the two ports and must come before
 * listen(), whose callback uses them to start a run at the trigger with the first argument as
 * result.
 */
#include "engine/graph/global_event_node.h"

#include "engine/graph/flow.h"
#include "engine/graph/graph_event_bus.h"
#include "engine/graph/graph_machine.h"

namespace engine::graph {

void GlobalEventNode::define(NodeSetup& setup) {
    trigger_ = setup.controlOutput("trigger");
    result_ = setup.valueOutput("result", defineEvent(setup));
}

Subscription GlobalEventNode::listen(GraphMachine& machine) const {
    Handle<GraphMachine> m(&machine);
    return machine.runtime().system<GraphEventBus>().listen(
        eventName(), nullptr, &machine, [this, m](std::span<const Value> args) {
            // The callback holds a handle because the machine may be gone by the time the event is
            // raised.
            if (GraphMachine* live = m.get()) {
                live->runEvent(trigger_,
                               [&](Flow& f) { f.set(result_, args.empty() ? Value() : args[0]); });
            }
        });
}

}  // namespace engine::graph
