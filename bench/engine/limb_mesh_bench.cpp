#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/rig/humanoid.h"
#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"
#include "engine/render/limb_renderer.h"

using namespace engine;

namespace {

// One character's limbs collected for a frame, its hips turning so that every limb moves.
// Argument: 1 when the backend reads the vertices (a window), 0 when it only counts draws
// (headless), which leaves the vertices unwritten.
void BM_LimbMeshPerCharacter(benchmark::State& state) {
    Runtime rt;
    SceneObject* body = rt.createObject("Body");
    HumanoidSkeleton skeleton = buildHumanoidSkeleton(rt, body->transform());
    auto* limbs = body->addComponent<LimbRenderer>();
    limbs->materials = {std::make_shared<Material>("Limbs")};
    DrawList list;
    list.geometryNeeded = state.range(0) != 0;
    float angle = 0;
    for (auto _ : state) {
        angle += 1;
        skeleton[HumanBone::Hips]->setLocalRotation(angleAxis(angle, kUp));
        list.clear();
        limbs->collect(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["vertices"] = static_cast<double>(limbs->mesh().vertices.size());
    state.counters["triangles"] = static_cast<double>(limbs->mesh().indices.size() / 3);
}
BENCHMARK(BM_LimbMeshPerCharacter)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
