#include "engine/graph/flow.h"
#include "engine/graph/graph_event_bus.h"
#include "engine/graph/graph_machine.h"
#include "engine/graph/node_registry.h"
#include "engine/graph/node_setup.h"

namespace engine::graph {
namespace {

// Raises the global graph event "name" with "payload"; its listeners run before the flow
// goes on.
class TriggerGlobalEvent final : public Node {
  public:
    void define(NodeSetup& setup) override {
        setup.controlInput("enter", [this](Flow& f) {
            if (GraphMachine* m = f.machine())
                triggerGlobalGraphEvent(m->runtime(), f.get<std::string>(name_), f.value(payload_));
            return exit_;
        });
        exit_ = setup.controlOutput("exit");
        name_ = setup.valueInput("name", std::string());
        payload_ = setup.valueInput("payload", ValueType::Any);
    }

  private:
    ControlOutput exit_;
    ValueInput name_;
    ValueInput payload_;
};

const NodeRegistrar<TriggerGlobalEvent> kRegistered("TriggerGlobalEvent");

}  // namespace
}  // namespace engine::graph
