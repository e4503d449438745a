// Arbitrary bytes as a graph file, run on a machine: nothing may crash or hang.
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/graph/graph_loader.h"
#include "engine/graph/graph_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::setConsoleEnabled(false), true);
    (void)quiet;
    auto graph = engine::graph::parseGraph(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.graph.json");
    if (!graph) return 0;
    engine::Runtime rt;
    auto* machine = rt.createObject("Machine")->addComponent<engine::graph::GraphMachine>();
    machine->setGraph(graph);
    rt.runFrames(3, 0.02f);
    return 0;
}
