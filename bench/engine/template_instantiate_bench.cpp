/*
 * Times the two stages of using a template: compiling JSON text into one, and instantiating the
 * compiled result in a runtime. The text is generated here, and its 50 bodies carry a number, a
 * vector, a list and two kinds of reference. One benchmark compiles once and then only
 * instantiates, while the other compiles the same text again in each iteration.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

class BenchBody : public Component {
  public:
    float mass = 1;
    Vec3 center{0};
    std::vector<int> tags;
    Handle<BenchBody> neighbour;
    Handle<Transform> anchor;
};

// These names are the keys that fiftyObjectTemplate writes in its JSON, so a renamed field must
// change in both places.
const auto kBenchBody = Registrar<BenchBody>("BenchBody")
                            .field("mass", &BenchBody::mass)
                            .field("center", &BenchBody::center)
                            .field("tags", &BenchBody::tags)
                            .field("neighbour", &BenchBody::neighbour)
                            .field("anchor", &BenchBody::anchor);

// A root, 7 groups and 6 parts per group: 50 objects, each body referring to the next one
// and to its group.
std::string fiftyObjectTemplate() {
    // A neighbour is written as # and a component id, an anchor as a path from the root: body(2,
    // 3, "/Group0") gives id b2, neighbour #b3 and anchor /Group0.
    auto body = [](int id, int next, const std::string& anchor) {
        return R"({"type": "BenchBody", "id": "b)" + std::to_string(id) +
               R"(", "fields": {"mass": 2.5, "center": [0, 1, 0], "tags": [1, 2, 3], "neighbour": "#b)" +
               std::to_string(next) + R"(", "anchor": ")" + anchor + R"("}})";
    };
    // Ids are given depth first, with 0 kept for the root: group 0 takes 1 and its parts 2 to 7,
    // group 1 takes 8, and the last part takes 49, whose neighbour wraps to (49 + 1) % 50 = 0.
    int id = 0;
    const int total = 50;
    std::string groups;
    for (int g = 0; g < 7; ++g) {
        int groupId = ++id;
        std::string parts;
        for (int p = 0; p < 6; ++p) {
            int partId = ++id;
            if (!parts.empty()) parts += ",";
            parts += R"({"name": "Part)" + std::to_string(p) +
                     R"(", "transform": {"position": [1, 0, 0]}, "components": [)" +
                     body(partId, (partId + 1) % total, "/Group" + std::to_string(g)) + "]}";
        }
        if (!groups.empty()) groups += ",";
        groups += R"({"name": "Group)" + std::to_string(g) + R"(", "components": [)" +
                  body(groupId, (groupId + 1) % total, "/") + R"(], "children": [)" + parts + "]}";
    }
    return R"({"name": "Fifty", "components": [)" + body(0, 1, "/") + R"(], "children": [)" +
           groups + "]}";
}

void BM_InstantiateFiftyObjectTemplate(benchmark::State& state) {
    Log::setConsoleEnabled(false);
    Runtime rt;
    auto t = rt.system<Assets>().templateFromText(fiftyObjectTemplate(), "fifty.json");
    if (!t || t->objectCount() != 50) {
        state.SkipWithError("template did not compile");
        return;
    }
    // Instances are cleared away in batches, outside the timing, by a frame's deferred
    // destruction.
    std::vector<SceneObject*> made;
    for (auto _ : state) {
        made.push_back(t->instantiate(rt));
        // Emptying the list at 64 means that at most 63 instances, or 3150 objects, are alive when
        // the next one is made.
        if (made.size() == 64) {
            state.PauseTiming();
            for (SceneObject* o : made) rt.destroy(o);
            rt.frame(0);
            made.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_InstantiateFiftyObjectTemplate);

void BM_CompileFiftyObjectTemplate(benchmark::State& state) {
    Log::setConsoleEnabled(false);
    Runtime rt;
    const std::string text = fiftyObjectTemplate();
    for (auto _ : state) {
        benchmark::DoNotOptimize(rt.system<Assets>().templateFromText(text, "fifty.json"));
    }
}
BENCHMARK(BM_CompileFiftyObjectTemplate);

}  // namespace
