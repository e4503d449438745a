#pragma once
#include <memory>

#include "engine/graph/flow.h"
#include "engine/graph/node.h"
#include "engine/graph/node_setup.h"
#include "engine/routine/routine.h"

namespace engine::graph {

// A node whose work takes time. Flow entering "enter" starts its body as a wait routine of
// the machine, on a fork of the run; the body fires "exit" (or its other outputs) whenever
// it has something to report, each time running the chain behind it at once. The run that
// entered goes no further.
class WaitNode : public Node {
  public:
    void define(NodeSetup& setup) final;

  protected:
    // Declares the node's other ports and reads its settings.
    virtual void defineWait(NodeSetup& setup) = 0;
    // Written as a member coroutine; the flow keeps the graph, and so this node, alive.
    virtual Routine body(std::shared_ptr<Flow> flow) const = 0;

    ControlOutput exitPort() const { return exit_; }

  private:
    ControlInput enter_;
    ControlOutput exit_;
};

}  // namespace engine::graph
