/*
 * Ties the string event node to the graph event chosen by its type, and registers both event
 * nodes.
 */
#include "toolkit/flow/evt_units.h"

#include "engine/graph/node_registry.h"

namespace Tamsel {

engine::graph::ValueType EvtUnitString::defineEvent(engine::graph::NodeSetup& setup) {
    // Reads the type that eventName() switches on.
    setup.readEnum("type", type);
    return engine::graph::ValueType::String;
}

std::string EvtUnitString::eventName() const {
    switch (type) {
        case EvtStringType::Level:
            return EvtNames::UnitLevelString;
        case EvtStringType::Money:
            return EvtNames::UnitMoneyString;
    }
    // Reached only by a value outside the enumerators.
    return "Test";
}

namespace {
const engine::graph::NodeRegistrar<EvtUnitString> kString("EvtUnitString");
const engine::graph::NodeRegistrar<EvtUnitTransform> kTransform("EvtUnitTransform");
}  // namespace

}  // namespace Tamsel
