#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/ik/full_body_ik.h"
#include "engine/anim/ik/look_at_ik.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Characters walking with both hands on targets and the head following a point: the
// per-frame pose work of a level's cast.
struct Cast {
    explicit Cast(int count) {
        Log::setConsoleEnabled(false);
        StateBehaviourRegistry::add<StateBehaviour>("SingleAnimatorStateListener");
        for (int i = 0; i < count; ++i) {
            SceneObject* c = rt.createObject("character");
            c->transform().setPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
            buildHumanoidSkeleton(rt, c->transform());
            auto* a = c->addComponent<Animator>();
            a->loadController(std::string(BENCH_ASSETS_DIR) + "/anim/character.controller.json");
            a->setFloat("Idle", 0.6f);
            auto* ik = c->addComponent<FullBodyIk>();
            for (auto [e, x] : {std::pair{FullBodyEffector::LeftHand, -0.3f}, std::pair{FullBodyEffector::RightHand, 0.3f}}) {
                Transform& t = rt.createObject("target", &c->transform())->transform();
                t.setLocalPosition({x, 1.1f, 0.35f});
                ik->effector(e).setTarget(&t);
                ik->effector(e).positionWeight = 1;
            }
            auto* look = c->addComponent<LookAtIk>();
            look->solver.IKPosition = {0, 1.6f, 5};
        }
        StateBehaviourRegistry::remove("SingleAnimatorStateListener");
        Log::setConsoleEnabled(true);
        rt.runFrames(3, 1.0f / 60);
    }
    Runtime rt;
};

void BM_AnimatorIkPerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Cast cast(count);
    AnimationSystem& anim = cast.rt.system<AnimationSystem>();
    for (auto _ : state) {
        anim.run();
        benchmark::ClobberMemory();
    }
    state.counters["us_per_character"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorIkPerFrame)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
