#include "engine/graph/flow.h"
#include "engine/graph/graph_machine.h"
#include "engine/graph/node_registry.h"
#include "engine/graph/node_setup.h"
#include "engine/physics/collider.h"

namespace engine::graph {
namespace {

// Fires when a collider enters a trigger on the machine's own object, with that collider
// on "other" (it reads as its object where an object is wanted).
class OnTriggerEnter final : public EventNode {
  public:
    void define(NodeSetup& setup) override {
        trigger_ = setup.controlOutput("trigger");
        other_ = setup.valueOutput("other", ValueType::Component);
    }

    Subscription listen(GraphMachine& machine) const override {
        Handle<GraphMachine> m(&machine);
        int id = machine.triggerEntered.add(
            [this, m](Collider& other) {
                GraphMachine* live = m.get();
                if (!live) return;
                live->runEvent(trigger_, [&](Flow& f) { f.set(other_, Value(&other)); });
            },
            &machine);
        return Subscription([m, id] {
            if (GraphMachine* live = m.get()) live->triggerEntered.remove(id);
        });
    }

  private:
    ControlOutput trigger_;
    ValueOutput other_;
};

const NodeRegistrar<OnTriggerEnter> kRegistered("OnTriggerEnter");

}  // namespace
}  // namespace engine::graph
