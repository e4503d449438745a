#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_world.h"

using namespace engine;

namespace {

// A 20 x 20 floor with 30 boxes scattered on a grid (deterministic, no two overlapping).
NavGeometry boxLevel() {
    NavGeometry g;
    g.addBox(Vec3(10, -0.1f, 10), Vec3(10, 0.1f, 10));
    for (int i = 0; i < 30; ++i) {
        const float x = 2.0f + static_cast<float>(i % 6) * 3.2f;
        const float z = 2.5f + static_cast<float>(i / 6) * 3.8f;
        g.addBox(Vec3(x, 0.5f, z), Vec3(0.4f + 0.1f * (i % 3), 0.5f, 0.4f + 0.1f * (i % 4)),
                 angleAxis(static_cast<float>(i * 17), kUp));
    }
    return g;
}

void BM_BakeBoxLevel(benchmark::State& state) {
    const NavGeometry level = boxLevel();
    NavBakeSettings settings;
    std::string error;
    for (auto _ : state) {
        auto mesh = bakeNavMesh(level, settings, error);
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_BakeBoxLevel)->Unit(benchmark::kMillisecond);

// 200 agents criss-crossing the level; one iteration is one crowd step of a 60 Hz frame.
void BM_CrowdStep200(benchmark::State& state) {
    Runtime rt;
    NavWorld& nav = rt.system<NavWorld>();
    NavBakeSettings settings;
    settings.agentRadius = 0.25f;
    nav.bake(boxLevel(), settings);
    Random::seed(7);
    std::vector<NavAgent*> agents;
    auto anywhere = [&] {
        for (;;) {
            const Vec3 p(Random::range(0.5f, 19.5f), 0, Random::range(0.5f, 19.5f));
            if (auto hit = nav.samplePosition(p, 0.5f, kNavAllAreas)) return hit->position;
        }
    };
    for (int i = 0; i < 200; ++i) {
        SceneObject* o = rt.createObject("Agent" + std::to_string(i));
        o->transform().setPosition(anywhere());
        auto* a = o->addComponent<NavAgent>();
        a->radius = 0.2f;
        a->setDestination(anywhere());
        agents.push_back(a);
    }
    rt.runFrames(30, 1.0f / 60);  // paths planned, everyone under way
    int frame = 0;
    for (auto _ : state) {
        nav.update(1.0f / 60);
        // Keep them walking: a new goal for whoever arrived.
        if (++frame % 30 == 0) {
            state.PauseTiming();
            for (NavAgent* a : agents) {
                if (!a->hasPath()) a->setDestination(anywhere());
            }
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CrowdStep200)->Unit(benchmark::kMillisecond);

}  // namespace
