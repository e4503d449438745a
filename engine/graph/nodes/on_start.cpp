/*
 * An event node that needs no subscription: it overrides started, which GraphMachine::onStart
 * calls, and begins a run at its trigger output with no values to fill in.
 */
#include "engine/graph/graph_machine.h"
#include "engine/graph/node_registry.h"
#include "engine/graph/node_setup.h"

namespace engine::graph {
namespace {

// Fires once, when the machine starts.
class OnStart final : public EventNode {
  public:
    void define(NodeSetup& setup) override { trigger_ = setup.controlOutput("trigger"); }
    void started(GraphMachine& machine) const override { machine.runEvent(trigger_); }

  private:
    ControlOutput trigger_;
};

const NodeRegistrar<OnStart> kRegistered("OnStart");

}  // namespace
}  // namespace engine::graph
