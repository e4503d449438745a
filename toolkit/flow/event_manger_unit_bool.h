#pragma once
#include "engine/graph/global_event_node.h"
#include "toolkit/flow/event_manager.h"

namespace Tamsel {

// Graph event node for the global graph event "EventMangerUnitBool"; its bool goes on
// "result".
class EventMangerUnitBool : public engine::graph::GlobalEventNode {
  protected:
    engine::graph::ValueType defineEvent(engine::graph::NodeSetup&) override {
        return engine::graph::ValueType::Bool;
    }
    std::string eventName() const override { return EventNames::EventMangerUnitBool; }
};

}  // namespace Tamsel
