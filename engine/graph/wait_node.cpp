/*
 * Gives a waiting node its control ports and starts its body as a routine when flow enters.
 */
#include "engine/graph/wait_node.h"

#include "engine/graph/graph_machine.h"
#include "engine/routine/routine_scheduler.h"

namespace engine::graph {

void WaitNode::define(NodeSetup& setup) {
    enter_ = setup.controlInput("enter", [this](Flow& flow) {
        // Without a machine no body starts, and the entering run still ends here.
        if (GraphMachine* m = flow.machine()) startRoutine(*m, body(flow.fork()));
        return ControlOutput{};
    });
    exit_ = setup.controlOutput("exit");
    defineWait(setup);
}

}  // namespace engine::graph
