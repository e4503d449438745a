/*
 * A node that picks one of two outputs from a boolean input; the handler returns the output where
 * the flow goes on.
 */
#include "engine/graph/flow.h"
#include "engine/graph/node_registry.h"
#include "engine/graph/node_setup.h"

namespace engine::graph {
namespace {

// Goes on at "true" or "false" by "condition".
class Branch final : public Node {
  public:
    void define(NodeSetup& setup) override {
        // The handler reads the members through this when it runs, so it may be declared before
        // the ports assigned below.
        setup.controlInput(
            "enter", [this](Flow& f) { return f.get<bool>(condition_) ? ifTrue_ : ifFalse_; });
        condition_ = setup.valueInput("condition", false);
        ifTrue_ = setup.controlOutput("true");
        ifFalse_ = setup.controlOutput("false");
    }

  private:
    ValueInput condition_;
    ControlOutput ifTrue_;
    ControlOutput ifFalse_;
};

const NodeRegistrar<Branch> kRegistered("Branch");

}  // namespace
}  // namespace engine::graph
