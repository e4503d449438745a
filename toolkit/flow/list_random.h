#pragma once
#include "engine/graph/node.h"
#include "engine/graph/node_setup.h"

namespace Tamsel {

// Graph data node: "one" is an element of "list" drawn uniformly with the engine's global
// random source. An empty or missing list is reported and gives nothing.
class ListRandom : public engine::graph::Node {
  public:
    void define(engine::graph::NodeSetup& setup) override;

  private:
    engine::graph::ValueInput list_;
};

}  // namespace Tamsel
