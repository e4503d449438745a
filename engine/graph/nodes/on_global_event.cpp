#include "engine/graph/global_event_node.h"
#include "engine/graph/node_registry.h"

namespace engine::graph {
namespace {

// Fires on the global graph event named by its "name" setting, with the payload on "result".
class OnGlobalEvent final : public GlobalEventNode {
  protected:
    ValueType defineEvent(NodeSetup& setup) override {
        setup.read("name", name_);
        if (name_.empty()) setup.fail("needs the event's \"name\" in its settings");
        return ValueType::Any;
    }
    std::string eventName() const override { return name_; }

  private:
    std::string name_;
};

const NodeRegistrar<OnGlobalEvent> kRegistered("OnGlobalEvent");

}  // namespace
}  // namespace engine::graph
