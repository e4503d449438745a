#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/window/window.h"
#include "support/allocation_counter.h"
#include "support/hidden_window.h"
#include "toolkit/mesh/mesh_creator_manager.h"
#include "toolkit/mesh/mesh_gpu_instance.h"

namespace {

using namespace engine;
using namespace Tamsel;

constexpr int kCopies = 10000;

// How the copies are drawn: each by its own renderer, or handed to the instancing manager.
enum Mode { OneDrawPerCopy = 0, InstancedDynamic = 1, InstancedStatic = 2 };

// 10,000 small boxes on a 100 x 100 grid, all in view of a camera high above them.
void buildField(Runtime& rt, Mode mode) {
    SceneObject* cam = rt.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    cam->transform().setPosition({25, 60, 25});
    cam->transform().lookAt({25, 0, 25.01f});

    auto mesh = primitiveMesh(PrimitiveType::Box);
    auto material =
        std::make_shared<Material>("crate", ShaderKind::Lit, Color{0.7f, 0.5f, 0.3f, 1});
    for (int i = 0; i < kCopies; ++i) {
        SceneObject* o = rt.createObject("Crate");
        o->transform().setPosition({0.5f * float(i % 100), 0, 0.5f * float(i / 100)});
        o->transform().setLocalScale(Vec3(0.3f));
        o->addComponent<MeshFilter>()->mesh = mesh;
        o->addComponent<MeshRenderer>()->materials = {material};
        if (mode != OneDrawPerCopy) {
            auto* instance = o->addComponent<MeshGPUInstance>();
            instance->customName = true;
            instance->type = mode == InstancedStatic ? MeshGPUType::Static : MeshGPUType::Dynamic;
        }
    }
    rt.frame(1.0f / 60);
}

void report(benchmark::State& state, Runtime& rt, uint64_t allocations) {
    const RenderStats& s = rt.system<RenderSystem>().lastFrameStats();
    state.counters["sceneCalls"] = s.sceneDrawCalls;
    state.counters["instancedCalls"] = s.instancedDrawCalls;
    state.counters["allocsPerFrame"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

// A whole frame with the null backend: components, the manager's matrices and the render
// service's gathering, culling and sorting. Argument: the Mode.
void BM_TenThousandCopiesNullBackend(benchmark::State& state) {
    Runtime rt;
    rt.system<RenderSystem>().countHeadlessDraws();
    buildField(rt, static_cast<Mode>(state.range(0)));
    const uint64_t before = bench::allocationCount();
    for (auto _ : state) rt.frame(1.0f / 60);
    report(state, rt, bench::allocationCount() - before);
}
BENCHMARK(BM_TenThousandCopiesNullBackend)
    ->ArgName("mode")
    ->Arg(OneDrawPerCopy)
    ->Arg(InstancedDynamic)
    ->Arg(InstancedStatic)
    ->Unit(benchmark::kMillisecond);

// The same frame drawn by Mesa's software renderer at 1280 x 720 in a hidden window, waiting
// for the pixels.
void BM_TenThousandCopiesOpenGl(benchmark::State& state) {
    Runtime rt;
    auto window = bench::openHiddenWindow(rt, state);
    if (!window) return;
    buildField(rt, static_cast<Mode>(state.range(0)));
    const uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        rt.frame(1.0f / 60);
        glFinish();
    }
    report(state, rt, bench::allocationCount() - before);
}
BENCHMARK(BM_TenThousandCopiesOpenGl)
    ->ArgName("mode")
    ->Arg(OneDrawPerCopy)
    ->Arg(InstancedDynamic)
    ->Unit(benchmark::kMillisecond);

// One dynamic batch's per-frame work: every copy's pose written, then the matrices rebuilt.
void BM_MeshTransformCompute(benchmark::State& state) {
    Runtime rt;
    SceneObject* o = rt.createObject("Copy");
    MeshTransform batch;
    batch.meshName = "Crate";
    for (int i = 0; i < kCopies; ++i) {
        o->transform().setPosition({float(i % 100), 0, float(i / 100)});
        batch.Add(o->transform());
    }
    batch.Compute();
    for (auto _ : state) {
        batch.Compute();
        benchmark::DoNotOptimize(batch.m4.data());
    }
    state.SetItemsProcessed(state.iterations() * kCopies);
}
BENCHMARK(BM_MeshTransformCompute)->Unit(benchmark::kMicrosecond);

}  // namespace
