#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/graph/graph_loader.h"
#include "engine/graph/graph_machine.h"
#include "engine/graph/operation_registry.h"

namespace graphtest {

// What graphs under test call: it adds up amounts and records values.
class GraphProbe : public engine::Component {
  public:
    int total = 0;
    std::vector<engine::graph::Value> records;

    void Add(int amount) { total += amount; }
    void Record(engine::graph::Value v) { records.push_back(std::move(v)); }
    int Twice(int x) const { return 2 * x; }
};

inline const engine::graph::OperationRegistrar kProbeAdd("GraphProbe.Add", &GraphProbe::Add,
                                                         {"amount"});
inline const engine::graph::OperationRegistrar kProbeRecord("GraphProbe.Record",
                                                            &GraphProbe::Record, {"value"});
inline const engine::graph::OperationRegistrar kProbeTwice("GraphProbe.Twice", &GraphProbe::Twice,
                                                           {"x"});

// A runtime with a host object carrying a probe, and graphs put on objects from JSON text.
struct GraphFixture {
    engine::ScopedLogCapture log;
    engine::Runtime rt;
    engine::SceneObject* host = rt.createObject("Host");
    GraphProbe* probe = host->addComponent<GraphProbe>();

    engine::graph::GraphMachine* run(const std::string& json, engine::SceneObject* on = nullptr,
                                     const std::string& file = "test.graph.json") {
        auto graph = engine::graph::parseGraph(json, file);
        auto* m = (on ? on : host)->addComponent<engine::graph::GraphMachine>();
        m->setGraph(graph);
        return m;
    }
    // Runs frames of 20 ms for about this long.
    void seconds(float s) { rt.runSeconds(s, 0.02f); }
};

}  // namespace graphtest
