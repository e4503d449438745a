#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/window/window.h"
#include "support/hidden_window.h"

namespace {

using namespace engine;

// A floor and 49 primitives of mixed kinds on a 7 x 7 grid, a main camera and a sun.
void buildScene(Runtime& rt, bool shadows) {
    SceneObject* cam = rt.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    cam->transform().setPosition({0, 9, -12});
    cam->transform().lookAt(Vec3(0));
    SceneObject* sun = rt.createObject("Sun");
    sun->transform().setEulerAngles({50, -30, 0});
    sun->addComponent<Light>()->shadows = shadows;

    SceneObject* floor = rt.createObject("Floor");
    floor->transform().setLocalScale({3, 1, 3});
    addPrimitiveRenderer(*floor, PrimitiveType::Plane, std::make_shared<Material>("floor"));
    const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Sphere,
                                   PrimitiveType::Capsule, PrimitiveType::Cylinder};
    for (int i = 0; i < 49; ++i) {
        SceneObject* o = rt.createObject("Shape");
        o->transform().setPosition({float(i % 7 - 3) * 1.8f, 1, float(i / 7 - 3) * 1.8f});
        Color c{0.3f + 0.1f * float(i % 7), 0.4f, 0.9f - 0.1f * float(i / 7), 1};
        addPrimitiveRenderer(*o, kinds[i % 4],
                             std::make_shared<Material>("shape", ShaderKind::Lit, c));
    }
}

void reportDraws(benchmark::State& state, Runtime& rt) {
    const RenderStats& s = rt.system<RenderSystem>().lastFrameStats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["sceneCalls"] = s.sceneDrawCalls;
    state.counters["triangles"] = double(s.triangles);
}

// A frame of the scene drawn by Mesa's software renderer at 1280 x 720 in a hidden window,
// waiting for the pixels to be finished. Argument: shadows on (1) or off (0).
void BM_FrameOpenGl1280x720(benchmark::State& state) {
    Runtime rt;
    auto window = bench::openHiddenWindow(rt, state);
    if (!window) return;
    buildScene(rt, state.range(0) != 0);
    rt.frame(1.0f / 60);
    for (auto _ : state) {
        rt.frame(1.0f / 60);
        glFinish();
    }
    reportDraws(state, rt);
}
BENCHMARK(BM_FrameOpenGl1280x720)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same scene with the null backend: the cost of gathering, culling and sorting draws.
void BM_FrameNullBackend(benchmark::State& state) {
    Runtime rt;
    rt.system<RenderSystem>().countHeadlessDraws();
    buildScene(rt, true);
    rt.frame(1.0f / 60);
    for (auto _ : state) rt.frame(1.0f / 60);
    reportDraws(state, rt);
}
BENCHMARK(BM_FrameNullBackend)->Unit(benchmark::kMicrosecond);

}  // namespace
