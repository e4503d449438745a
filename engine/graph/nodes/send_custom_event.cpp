#include <vector>

#include "engine/graph/custom_event.h"
#include "engine/graph/flow.h"
#include "engine/graph/node_registry.h"
#include "engine/graph/node_setup.h"

namespace engine::graph {
namespace {

// Sends the custom event "name" with "argument_0"... ("argumentCount" of them) to "target"
// (the machine's own object unless given); its listeners run before the flow goes on.
class SendCustomEvent final : public Node {
  public:
    void define(NodeSetup& setup) override {
        int count = 0;
        setup.read("argumentCount", count);
        if (count < 0) {
            setup.error("argumentCount", "cannot be negative");
            count = 0;
        }
        setup.controlInput("enter", [this](Flow& f) { return send(f); });
        exit_ = setup.controlOutput("exit");
        target_ = setup.objectInputOrSelf("target");
        name_ = setup.valueInput("name", std::string());
        for (int i = 0; i < count; ++i)
            arguments_.push_back(setup.valueInput("argument_" + std::to_string(i), ValueType::Any));
    }

  private:
    ControlOutput send(Flow& f) const {
        std::vector<Value> args;
        args.reserve(arguments_.size());
        for (ValueInput in : arguments_) args.push_back(f.value(in));
        CustomEvent::trigger(f.get<SceneObject*>(target_), f.get<std::string>(name_),
                             std::span<const Value>(args));
        return exit_;
    }

    ControlOutput exit_;
    ValueInput target_;
    ValueInput name_;
    std::vector<ValueInput> arguments_;
};

const NodeRegistrar<SendCustomEvent> kRegistered("SendCustomEvent");

}  // namespace
}  // namespace engine::graph
