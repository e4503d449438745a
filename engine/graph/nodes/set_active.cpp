/*
 * Sets a scene object's active state when flow enters, then sends the flow on whether or not there
 * was an object.
 */
#include "engine/graph/flow.h"
#include "engine/graph/node_registry.h"
#include "engine/graph/node_setup.h"

namespace engine::graph {
namespace {

// Activates or deactivates "target" (the machine's own object unless given).
class SetActive final : public Node {
  public:
    void define(NodeSetup& setup) override {
        // The handler captures this and reads the port members only when flow enters, so they may
        // be assigned after it is registered.
        setup.controlInput("enter", [this](Flow& f) {
            if (SceneObject* o = f.get<SceneObject*>(target_)) o->setActive(f.get<bool>(value_));
            return exit_;
        });
        exit_ = setup.controlOutput("exit");
        target_ = setup.objectInputOrSelf("target");
        value_ = setup.valueInput("value", true);
    }

  private:
    ControlOutput exit_;
    ValueInput target_;
    ValueInput value_;
};

const NodeRegistrar<SetActive> kRegistered("SetActive");

}  // namespace
}  // namespace engine::graph
