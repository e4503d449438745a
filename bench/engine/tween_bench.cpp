#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"

using namespace engine;

namespace {

// 10,000 endless tweens, half on plain floats and half on transforms, advanced one frame
// per iteration.
void BM_TenThousandRunningTweens(benchmark::State& state) {
    Runtime rt;
    TweenSystem& tweens = rt.system<TweenSystem>();
    std::vector<float> values(5000);
    for (float& v : values) {
        tweens.value(0.0f, 1.0f, 1.0f, [&v](float x) { v = x; }).setLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 5000; ++i) {
        Transform& t = rt.createObject("prop")->transform();
        tweenLocalPosition(t, Vec3(0, 1, 0), 1.0f).setLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        rt.frame(1.0f / 60);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandRunningTweens);

// Making a delayed call and killing it, as states do with pending calls.
void BM_StartAndKillDelayedCall(benchmark::State& state) {
    Runtime rt;
    TweenSystem& tweens = rt.system<TweenSystem>();
    int calls = 0;
    for (auto _ : state) {
        TweenHandle h = tweens.delayedCall(0.5f, [&calls] { ++calls; });
        h.kill();
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_StartAndKillDelayedCall);

}  // namespace
