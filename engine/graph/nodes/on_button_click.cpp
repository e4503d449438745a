/*
 * An event node that hooks a button's click list to GraphMachine::runEvent and hands back a
 * subscription that unhooks it.
 */
#include "engine/graph/flow.h"
#include "engine/graph/graph_machine.h"
#include "engine/graph/node_registry.h"
#include "engine/graph/node_setup.h"
#include "engine/ui/button.h"

namespace engine::graph {
namespace {

// Fires when the button on its target (the machine's own object unless given) is clicked.
class OnButtonClick final : public EventNode {
  public:
    void define(NodeSetup& setup) override {
        trigger_ = setup.controlOutput("trigger");
        target_ = setup.objectInputOrSelf("target");
    }

    Subscription listen(GraphMachine& machine) const override {
        // A temporary flow, used only to read the target now; another target is picked up when
        // listening starts again.
        Flow flow(machine);
        SceneObject* target = flow.get<SceneObject*>(target_);
        if (!target) return {};
        auto* button = target->getComponent<ui::Button>();
        if (!button) {
            flow.error(*this, "no button on '" + target->name() + "'");
            return {};
        }
        // The callback holds a handle, so a click that comes after the machine is gone does
        // nothing.
        Handle<GraphMachine> m(&machine);
        int id = button->onClick.add(
            [this, m] {
                if (GraphMachine* live = m.get()) live->runEvent(trigger_);
            },
            &machine);
        // The button may be destroyed before the subscription ends; there is then nothing left to
        // remove.
        Handle<ui::Button> b(button);
        return Subscription([b, id] {
            if (ui::Button* live = b.get()) live->onClick.remove(id);
        });
    }

  private:
    ControlOutput trigger_;
    ValueInput target_;
};

const NodeRegistrar<OnButtonClick> kRegistered("OnButtonClick");

}  // namespace
}  // namespace engine::graph
