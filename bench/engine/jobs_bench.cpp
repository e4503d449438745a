/*
 * Compares the same small calculation run directly and through the shared JobSystem. One pair
 * covers a large array, as a plain loop and as batched parallel work; the other covers a single
 * value, scheduled and waited for or run in place.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/jobs/job_system.h"

namespace {

constexpr std::size_t itemCount = 100'000;

// A small per-item computation, about the size of an instance-matrix entry.
inline float work(float x) {
    // For the arrays' input of 1.5 this gives about 0.901 + 0.997 = 1.899.
    return std::sqrt(x * x + 1.0f) * 0.5f + std::sin(x);
}

void plainLoop(benchmark::State& state) {
    std::vector<float> in(itemCount, 1.5f), out(itemCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < itemCount; ++i) out[i] = work(in[i]);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
}
BENCHMARK(plainLoop);

void parallelFor(benchmark::State& state) {
    auto& jobs = engine::JobSystem::instance();
    const auto batch = static_cast<std::size_t>(state.range(0));
    std::vector<float> in(itemCount, 1.5f), out(itemCount);
    for (auto _ : state) {
        // Each index writes only its own element of out, so batches need no locking between them.
        jobs.parallelFor(itemCount, batch, [&](std::size_t i) { out[i] = work(in[i]); });
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
}
// Wall-clock time is used because work done on other threads would not show in this thread's CPU
// time.
BENCHMARK(parallelFor)->Arg(64)->Arg(1024)->Arg(8192)->UseRealTime();

// What a waited-for single job costs through a worker, against running it in place.
void scheduleAndWait(benchmark::State& state) {
    auto& jobs = engine::JobSystem::instance();
    float value = 1.0f;
    for (auto _ : state) {
        // The job captures value by reference, so the wait must finish before value is read or the
        // next job changes it.
        jobs.schedule([&] { value = work(value); }).wait();
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(scheduleAndWait)->UseRealTime();

void runNow(benchmark::State& state) {
    auto& jobs = engine::JobSystem::instance();
    float value = 1.0f;
    for (auto _ : state) {
        jobs.runNow([&] { value = work(value); });
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(runNow);

}  // namespace
