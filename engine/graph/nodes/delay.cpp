/*
 * A wait node whose routine sleeps for a time taken from its inputs, then carries on the same flow
 * from the exit port.
 */
#include "engine/graph/node_registry.h"
#include "engine/graph/wait_node.h"
#include "engine/routine/routine_waits.h"

namespace engine::graph {
namespace {

// Goes on at "exit" after "seconds" of game time (real time with "unscaled").
class Delay final : public WaitNode {
  protected:
    void defineWait(NodeSetup& setup) override {
        seconds_ = setup.valueInput("seconds", 1.0f);
        unscaled_ = setup.valueInput("unscaled", false);
    }

    // The shared pointer is taken by value, so the suspended routine keeps the flow alive.
    Routine body(std::shared_ptr<Flow> flow) const override {
        // Both inputs are read before suspending, so later changes do not affect a wait under way.
        float seconds = flow->get<float>(seconds_);
        if (flow->get<bool>(unscaled_)) {
            co_await waitRealSeconds(seconds);
        } else {
            co_await waitSeconds(seconds);
        }
        flow->run(exitPort());
    }

  private:
    ValueInput seconds_;
    ValueInput unscaled_;
};

const NodeRegistrar<Delay> kRegistered("Delay");

}  // namespace
}  // namespace engine::graph
