#pragma once
#include <string>

#include "engine/graph/ports.h"
#include "engine/graph/subscription.h"

namespace engine::graph {

class GraphMachine;
class NodeSetup;

// A node of a graph. Its type reads its settings and declares its ports once, when the
// graph is loaded; a loaded graph is shared by every machine that runs it, so nodes keep no
// state of a run: values live in the flow, listening in the machine.
class Node {
  public:
    virtual ~Node() = default;

    const std::string& id() const { return id_; }
    const std::string& typeName() const { return type_; }
    int index() const { return index_; }

    virtual void define(NodeSetup& setup) = 0;

  private:
    friend class GraphLoader;
    std::string id_;
    std::string type_;
    int index_ = -1;
};

// A node where flows begin: when its machine starts, or when something it listens to
// happens while its machine is live.
class EventNode : public Node {
  public:
    // Called when the machine becomes live; the listening ends with the subscription.
    virtual Subscription listen(GraphMachine&) const { return {}; }
    // Called once, when the machine starts.
    virtual void started(GraphMachine&) const {}
};

}  // namespace engine::graph
