#include <benchmark/benchmark.h>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "support/allocation_counter.h"
#include "toolkit/pool/dict_pool.h"
#include "toolkit/pool/easy_pool.h"

namespace {

// A pooled effect that resets itself on every use, as bullets and gold items do.
struct BenchSpark : engine::Component, Tamsel::IEasyPool {
    float life = 1;
    int uses = 0;
    void OnObjectUsing() override {
        life = 1;
        ++uses;
    }
    void OnObjectRecycle() override { life = 0; }
};
const auto kSpark = engine::Registrar<BenchSpark>("BenchSpark").field("life", &BenchSpark::life);

// A root with the effect and three child parts: a bullet- or effect-sized template.
constexpr const char* kSparkTemplate = R"({"name": "Spark", "components": [{"type": "BenchSpark"}],
  "children": [{"name": "Trail"}, {"name": "Glow", "children": [{"name": "Core"}]}]})";

struct Setup {
    engine::Runtime rt;
    std::shared_ptr<const engine::ObjectTemplate> spark;
    Tamsel::DictPool* pool;
    engine::Transform* parent;
    Setup() {
        engine::Log::setConsoleEnabled(false);
        spark = rt.system<engine::Assets>().templateFromText(kSparkTemplate, "spark.json");
        pool = rt.createObject("DictPool")->addComponent<Tamsel::DictPool>();
        parent = &rt.createObject("Effects")->transform();
    }
};

void allocationsPerIteration(benchmark::State& state, uint64_t before) {
    state.counters["allocs_per_cycle"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                           static_cast<double>(state.iterations()));
}

// Steady play: the same object comes out of its queue and goes back, under a parent.
void BM_PooledCreateDestroy(benchmark::State& state) {
    Setup s;
    for (int i = 0; i < 4; ++i) s.pool->Destroy(s.pool->Create(*s.spark, s.parent));
    const uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        engine::SceneObject* o = s.pool->Create(*s.spark, s.parent);
        benchmark::DoNotOptimize(o);
        s.pool->Destroy(o);
    }
    allocationsPerIteration(state, before);
}
BENCHMARK(BM_PooledCreateDestroy);

// The same with tracking and moving back under the pool on return.
void BM_PooledTrackedCreateDestroy(benchmark::State& state) {
    Setup s;
    for (int i = 0; i < 4; ++i)
        s.pool->Destroy(s.pool->Create(*s.spark, s.parent, true), true, true);
    const uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        engine::SceneObject* o = s.pool->Create(*s.spark, s.parent, true);
        benchmark::DoNotOptimize(o);
        s.pool->Destroy(o, true, true);
    }
    allocationsPerIteration(state, before);
}
BENCHMARK(BM_PooledTrackedCreateDestroy);

// Without the pool: a fresh instance each time, destroyed at once; the frame that frees the
// destroyed objects runs outside the timing.
void BM_InstantiateDestroy(benchmark::State& state) {
    Setup s;
    const uint64_t before = bench::allocationCount();
    int sinceFrame = 0;
    for (auto _ : state) {
        engine::SceneObject* o = s.spark->instantiate(s.rt, s.parent);
        benchmark::DoNotOptimize(o);
        s.rt.destroyImmediate(o);
        if (++sinceFrame == 256) {
            state.PauseTiming();
            s.rt.frame(0);
            sinceFrame = 0;
            state.ResumeTiming();
        }
    }
    allocationsPerIteration(state, before);
}
BENCHMARK(BM_InstantiateDestroy);

}  // namespace
