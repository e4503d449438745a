// Graphs are assets, and a graph machine in a scene file names its graph by asset path:
// {"type": "GraphMachine", "fields": {"graph": "graphs/ui_map.graph.json"}}.
#include "engine/assets/read_context.h"
#include "engine/assets/registrar.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_loader.h"
#include "engine/graph/graph_machine.h"

namespace engine::graph {
namespace {

const auto kGraph = Registrar<Graph>("Graph").loader(
    [](const Json& doc, ReadContext& ctx) { return buildGraph(doc, ctx.file()); });

const auto kMachine = Registrar<GraphMachine>("GraphMachine")
                          .property("graph", &GraphMachine::setGraph)
                          .field("graphFile", &GraphMachine::graphFile);

}  // namespace
}  // namespace engine::graph
