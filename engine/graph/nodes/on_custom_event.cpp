#include <vector>

#include "engine/graph/flow.h"
#include "engine/graph/graph_event_bus.h"
#include "engine/graph/graph_machine.h"
#include "engine/graph/node_registry.h"
#include "engine/graph/node_setup.h"

namespace engine::graph {
namespace {

// Fires when a custom event of its name is sent to its target (the machine's own object
// unless given), with the event's arguments on "argument_0"... ("argumentCount" of them;
// missing ones are nothing). Name and target are read when the machine starts listening.
class OnCustomEvent final : public EventNode {
  public:
    void define(NodeSetup& setup) override {
        setup.read("argumentCount", count_);
        if (count_ < 0) {
            setup.error("argumentCount", "cannot be negative");
            count_ = 0;
        }
        trigger_ = setup.controlOutput("trigger");
        target_ = setup.objectInputOrSelf("target");
        name_ = setup.valueInput("name", std::string());
        for (int i = 0; i < count_; ++i) {
            arguments_.push_back(
                setup.valueOutput("argument_" + std::to_string(i), ValueType::Any));
        }
    }

    Subscription listen(GraphMachine& machine) const override {
        Flow flow(machine);
        SceneObject* target = flow.get<SceneObject*>(target_);
        if (!target) return {};
        Handle<GraphMachine> m(&machine);
        return machine.runtime().system<GraphEventBus>().listen(
            flow.get<std::string>(name_), target, &machine, [this, m](std::span<const Value> args) {
                GraphMachine* live = m.get();
                if (!live) return;
                live->runEvent(trigger_, [&](Flow& f) {
                    for (size_t i = 0; i < arguments_.size(); ++i)
                        f.set(arguments_[i], i < args.size() ? args[i] : Value());
                });
            });
    }

  private:
    int count_ = 0;
    ControlOutput trigger_;
    ValueInput target_;
    ValueInput name_;
    std::vector<ValueOutput> arguments_;
};

const NodeRegistrar<OnCustomEvent> kRegistered("OnCustomEvent");

}  // namespace
}  // namespace engine::graph
