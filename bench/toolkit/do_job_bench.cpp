/*
 * Times the DoJob helpers and the vector multiply extension. The matrix benchmarks build their
 * input before the timed loop and run with the NoJobs switch both off and on, while the small ones
 * keep it off. That switch is shared by the whole process, so each benchmark holds a JobsPath for
 * as long as it runs.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "toolkit/core/vector_extensions.h"
#include "toolkit/jobs/do_job.h"

namespace {

using Tamsel::DoJob;

// Restores the switch when a benchmark ends.
struct JobsPath {
    // The old value is saved in the initializer list, before the body overwrites the switch.
    explicit JobsPath(bool noJobs) : saved(DoJob::NoJobs) { DoJob::NoJobs = noJobs; }
    ~JobsPath() { DoJob::NoJobs = saved; }
    bool saved;
};

// The four arrays are filled in step, so index i describes the same instance in each.
struct Instances {
    std::vector<glm::vec3> positions, rotations, scales;
    std::vector<bool> enable;

    explicit Instances(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const float f = static_cast<float>(i);
            positions.emplace_back(f, 0.5f * f, -f);
            rotations.emplace_back(f * 0.3f, f * 1.7f, f * 0.1f);
            scales.emplace_back(1.0f + 0.001f * f);
            // Every tenth instance, from index 0 on, is disabled: a count of 1,000 leaves 900
            // enabled.
            enable.push_back(i % 10 != 0);
        }
    }
};

// Arg 0: element count, arg 1: NoJobs.
void ComputeM4(benchmark::State& state) {
    const Instances in(static_cast<std::size_t>(state.range(0)));
    JobsPath path(state.range(1) != 0);
    for (auto _ : state) {
        auto matrices = DoJob::ComputeM4(in.positions, in.rotations, in.scales, in.enable);
        benchmark::DoNotOptimize(matrices.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The guard is still in scope here, so the label shows the setting the loop ran with.
    state.SetLabel(DoJob::NoJobs ? "NoJobs" : "jobs");
}
// Wall time is measured because work done on other threads would not show in this thread's CPU
// time.
BENCHMARK(ComputeM4)
    ->ArgsProduct({{1'000, 4'096, 100'000}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Once a frame, as mesh instancing calls it: the workers have gone to sleep in between, so
// each call pays for waking them.
void ComputeM4OncePerFrame(benchmark::State& state) {
    const Instances in(static_cast<std::size_t>(state.range(0)));
    JobsPath path(state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.ResumeTiming();
        auto matrices = DoJob::ComputeM4(in.positions, in.rotations, in.scales, in.enable);
        benchmark::DoNotOptimize(matrices.data());
    }
    state.SetLabel(DoJob::NoJobs ? "NoJobs" : "jobs");
}
// The count is fixed because the sleeps are not timed: iterations chosen from measured time alone
// could make the run very long. At 400 iterations the sleeps add at least 0.8 seconds.
BENCHMARK(ComputeM4OncePerFrame)
    ->ArgsProduct({{1'000, 4'096}, {0, 1}})
    ->Iterations(400)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void Lerp(benchmark::State& state) {
    JobsPath path(false);
    float value = 0;
    for (auto _ : state) {
        // Feeding the result back in makes each call depend on the one before.
        value = DoJob::Lerp(value, 10.0f, 0.5f, 0.016f);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(Lerp);

void DoPosition(benchmark::State& state) {
    JobsPath path(false);
    engine::Runtime rt;
    engine::Transform& parent = rt.createObject("camera rig")->transform();
    engine::Transform& camera = rt.createObject("camera")->transform();
    camera.setParent(&parent);
    glm::vec3 target(5, 2, -3);
    for (auto _ : state) {
        DoJob::DoPosition(camera, camera.position(), target, 4.0f, 0.016f);
        // The goal alternates between x = 5 and x = -5, so the camera is not left resting at a
        // fixed target.
        target.x = -target.x;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DoPosition);

void MultiplyVector3(benchmark::State& state) {
    JobsPath path(false);
    glm::vec3 v(1.5f, -2.0f, 0.25f);
    for (auto _ : state) {
        v = Tamsel::TamselExtensions::MultiplyVector3(v, glm::vec3(0.999f, 1.001f, 1.0f));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(MultiplyVector3);

}  // namespace
