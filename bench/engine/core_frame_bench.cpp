#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"

namespace {

struct Ticker : engine::Component {
    void onUpdate() override { value += 1.0f; }
    float value = 0;
};

// The engine's own cost per object per frame: 1,000 objects, one per-frame component each.
void BM_FrameOverObjects(benchmark::State& state) {
    engine::Runtime rt;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) rt.createObject("o")->addComponent<Ticker>();
    rt.frame(0.0f);
    for (auto _ : state) rt.frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOverObjects)->Arg(1000);

}  // namespace
