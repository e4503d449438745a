/*
 * Times a node graph from a native trigger call down to a bound C++ method. The operation is
 * registered during static initialisation; the graph is then parsed from inline JSON and given to
 * a machine on the same object as the counter, and only the event triggers are timed.
 */
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "engine/graph/custom_event.h"
#include "engine/graph/graph_loader.h"
#include "engine/graph/graph_machine.h"
#include "engine/graph/operation_registry.h"

namespace {

struct Counter : engine::Component {
    int total = 0;
    void Add(int amount) { total += amount; }
};
// The name must match the "operation" setting in the graph, and "amount" the key under which the
// node's default is given.
const engine::graph::OperationRegistrar kAdd("BenchCounter.Add", &Counter::Add, {"amount"});

// One custom event through a graph: event, variable set, branch on a scene variable, call.
void BM_CustomEventRun(benchmark::State& state) {
    engine::Runtime rt;
    engine::SceneObject* host = rt.createObject("UI");
    auto* counter = host->addComponent<Counter>();
    auto* machine = host->addComponent<engine::graph::GraphMachine>();
    // The trigger's true travels from argument_0 through the variable to branch.condition, so
    // events take the true side and add 1.
    machine->setGraph(engine::graph::parseGraph(R"({
      "nodes": [
        {"id": "ev", "type": "OnCustomEvent", "settings": {"argumentCount": 1}, "defaults": {"name": "GameEnd"}},
        {"id": "set", "type": "SetSceneVariable", "defaults": {"name": "GameType"}},
        {"id": "branch", "type": "Branch"},
        {"id": "add", "type": "CallOperation", "settings": {"operation": "BenchCounter.Add"}, "defaults": {"amount": 1}}
      ],
      "connections": [
        {"from": "ev.trigger", "to": "set.enter"}, {"from": "ev.argument_0", "to": "set.value"},
        {"from": "set.exit", "to": "branch.enter"}, {"from": "set.output", "to": "branch.condition"},
        {"from": "branch.true", "to": "add.enter"}
      ]})",
                                                "bench.graph.json"));
    // One frame runs before the loop, keeping first-frame work out of the timing.
    rt.frame(0.02f);
    for (auto _ : state) engine::graph::CustomEvent::trigger(host, "GameEnd", true);
    benchmark::DoNotOptimize(counter->total);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CustomEventRun);

}  // namespace
