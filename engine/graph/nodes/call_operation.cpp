#include <vector>

#include "engine/graph/flow.h"
#include "engine/graph/node_registry.h"
#include "engine/graph/node_setup.h"
#include "engine/graph/operation_registry.h"

namespace engine::graph {
namespace {

// Calls the registered operation named by its "operation" setting. A member operation is
// called on that component of "target" (the machine's own object unless given); the
// arguments come from inputs named as the operation's parameters, its result goes on
// "result". A target without the component, or a bad argument, is reported and ends the run.
class CallOperation final : public Node {
  public:
    void define(NodeSetup& setup) override {
        std::string name;
        setup.read("operation", name);
        op_ = OperationRegistry::instance().find(name);
        if (!op_) {
            setup.fail(name.empty() ? "needs the \"operation\" to call in its settings"
                                    : "unknown operation '" + name + "'");
            return;
        }
        setup.controlInput("enter", [this](Flow& f) { return call(f); });
        exit_ = setup.controlOutput("exit");
        if (op_->isMember()) target_ = setup.objectInputOrSelf("target");
        for (size_t i = 0; i < op_->parameters.size(); ++i) {
            arguments_.push_back(setup.valueInput(op_->parameterNames[i], op_->parameters[i]));
        }
        if (op_->result != ValueType::None) result_ = setup.valueOutput("result", op_->result);
    }

  private:
    ControlOutput call(Flow& f) const {
        Component* self = nullptr;
        if (op_->isMember()) {
            SceneObject* target = f.get<SceneObject*>(target_);
            self = target ? op_->findOwner(*target) : nullptr;
            if (!self) {
                f.error(*this, op_->name + ": no such component on " +
                                   (target ? "'" + target->name() + "'" : "nothing"));
                return {};
            }
        }
        std::vector<Value> args;
        args.reserve(arguments_.size());
        for (ValueInput in : arguments_) args.push_back(f.value(in));
        std::string error;
        Value result = op_->invoke(self, args, error);
        if (!error.empty()) {
            f.error(*this, op_->name + ": " + error);
            return {};
        }
        f.set(result_, std::move(result));
        return exit_;
    }

    const Operation* op_ = nullptr;
    ControlOutput exit_;
    ValueInput target_;
    std::vector<ValueInput> arguments_;
    ValueOutput result_;
};

const NodeRegistrar<CallOperation> kRegistered("CallOperation");

}  // namespace
}  // namespace engine::graph
