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

engine::Routine YieldNode::body(std::shared_ptr<engine::graph::Flow> flow) const {
    switch (type) {
        case YieldType::YieldInstruction: co_await WaitInstruction::forValue(flow->value(instruction_)); break;
        case YieldType::Coroutine: co_await WaitInstruction::forValue(flow->value(coroutine_)); break;
        case YieldType::Enumerator:
            if (auto steps = flow->get<std::shared_ptr<engine::graph::Enumerator>>(enumerator_)) {
                while (steps->moveNext()) co_await WaitInstruction::forValue(steps->current());
            }
            break;
    }
    flow->run(exitPort());
}

namespace {
const engine::graph::NodeRegistrar<YieldNode> kRegistered("YieldNode");
}  // namespace

}  // namespace Tamsel
