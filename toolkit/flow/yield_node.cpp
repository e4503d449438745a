/*
 * Suspends a graph flow on a wait supplied by one of its inputs, then continues at the exit port.
 * The type setting picks which input body reads, and WaitInstruction::forValue turns the value
 * into something that can be awaited.
 */
#include "toolkit/flow/yield_node.h"

#include "engine/graph/node_registry.h"

namespace Tamsel {

using engine::graph::ValueType;
using engine::graph::WaitInstruction;

void YieldNode::defineWait(engine::graph::NodeSetup& setup) {
    setup.readEnum("type", type);
    enumerator_ = setup.valueInput("enumerator", ValueType::Enumerator);
    instruction_ = setup.valueInput("instruction", ValueType::Any);
    coroutine_ = setup.valueInput("coroutine", ValueType::Routine);
}

// Waits are named locals, never temporaries: GCC 12 destroys temporaries of a co_await
// expression twice.
engine::Routine YieldNode::body(std::shared_ptr<engine::graph::Flow> flow) const {
    if (type == YieldType::YieldInstruction || type == YieldType::Coroutine) {
        WaitInstruction wait = WaitInstruction::forValue(
            flow->value(type == YieldType::Coroutine ? coroutine_ : instruction_));
        co_await wait;
    } else if (type == YieldType::Enumerator) {
        // The enumerator advances only after the wait on its current value has ended, so three
        // values mean three waits in a row. A null enumerator goes straight to the exit.
        if (auto steps = flow->get<std::shared_ptr<engine::graph::Enumerator>>(enumerator_)) {
            while (steps->moveNext()) {
                WaitInstruction wait = WaitInstruction::forValue(steps->current());
                co_await wait;
            }
        }
    }
    flow->run(exitPort());
}

namespace {
const engine::graph::NodeRegistrar<YieldNode> kRegistered("YieldNode");
}  // namespace

}  // namespace Tamsel
