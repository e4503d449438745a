#include <benchmark/benchmark.h>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"

using namespace engine;

namespace {

// A looping fountain holding about `n` particles under gravity, stepped one system at a
// time (the frame's other work left out). With collisions, every particle casts a ray per
// step against a floor it bounces on.
void BM_FountainStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool collide = state.range(1) != 0;
    Random::seed(3);
    Runtime rt;
    rt.createObject("Floor")->addComponent<BoxCollider>(Vec3(50, 1, 50), Vec3(0, -0.5f, 0));
    SceneObject* o = rt.createObject("Fountain");
    o->transform().setPosition({0, 1, 0});
    o->transform().setEulerAngles({-90, 0, 0});
    auto* ps = o->addComponent<ParticleSystem>();
    ps->main.maxParticles = n;
    ps->main.startLifetime.setConstant(2);
    ps->main.gravityModifier = 1;
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    ps->emission.rateOverTime = static_cast<float>(n) / 2;
    ps->collision.enabled = collide;
    ps->collision.bounce = 0.4f;
    for (int i = 0; i < 150; ++i) ps->simulate(1.0f / 60);  // fill it up

    for (auto _ : state) {
        ps->simulate(1.0f / 60);
        benchmark::DoNotOptimize(ps->particles().data());
    }
    state.SetItemsProcessed(state.iterations() * ps->particleCount());
}
BENCHMARK(BM_FountainStep)->Args({1000, 0})->Args({1000, 1})->Args({10000, 0});

}  // namespace
