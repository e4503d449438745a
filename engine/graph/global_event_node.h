#pragma once
#include <string>

#include "engine/graph/node.h"
#include "engine/graph/node_setup.h"

namespace engine::graph {

// An event node that listens to a global graph event by name (on no particular object):
// when the event is raised, its payload goes on "result" and the flow goes on at "trigger".
class GlobalEventNode : public EventNode {
  public:
    void define(NodeSetup& setup) final;
    Subscription listen(GraphMachine& machine) const override;

  protected:
    // Reads settings; the result port's type.
    virtual ValueType defineEvent(NodeSetup& setup) = 0;
    virtual std::string eventName() const = 0;

  private:
    ControlOutput trigger_;
    ValueOutput result_;
};

}  // namespace engine::graph
