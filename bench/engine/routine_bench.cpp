/*
 * Measures the cost of starting routines, first with a body that never suspends and then with one
 * that waits for the next frame. The scheduler takes an owner with each start, so both benchmarks
 * attach an empty component to an object and count finished bodies in a local.
 */
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "engine/routine/routine_scheduler.h"

using namespace engine;

namespace {

class Owner : public Component {};

Routine endsAtOnce(int& runs) {
    ++runs;
    co_return;
}

// The coroutine keeps a reference to runs, not a copy, so the counter must still exist when the
// routine resumes.
Routine waitsAFrame(int& runs) {
    co_await nextFrame();
    ++runs;
}

// A routine started and finished without waiting: frame and state from the pools.
void BM_StartAndFinishRoutine(benchmark::State& state) {
    Runtime rt;
    Owner* owner = rt.createObject("owner")->addComponent<Owner>();
    RoutineScheduler& scheduler = rt.system<RoutineScheduler>();
    int runs = 0;
    for (auto _ : state) {
        RoutineHandle h = scheduler.start(*owner, endsAtOnce(runs));
        benchmark::DoNotOptimize(h);
    }
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_StartAndFinishRoutine);

// A thousand routines that each wait one frame, resume and finish.
void BM_ThousandRoutinesWaitAFrame(benchmark::State& state) {
    Runtime rt;
    Owner* owner = rt.createObject("owner")->addComponent<Owner>();
    RoutineScheduler& scheduler = rt.system<RoutineScheduler>();
    int runs = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) scheduler.start(*owner, waitsAFrame(runs));
        // Without this frame the waiting routines would pile up from one iteration to the next.
        rt.frame(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_ThousandRoutinesWaitAFrame);

}  // namespace
