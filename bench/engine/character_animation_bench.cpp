#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/ik/full_body_ik.h"
#include "engine/anim/ik/look_at_ik.h"
#include "engine/anim/puppet/puppet.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;  // one physics step per frame

// Characters walking with both hands on targets, the head following a point and a
// kinematic puppet following the animation: the per-frame character work of a level.
struct Cast {
    Cast(int count, PuppetState puppetState) {
        Log::setConsoleEnabled(false);
        StateBehaviourRegistry::add<StateBehaviour>("SingleAnimatorStateListener");
        rt.createObject("Floor")
            ->addComponent<BoxCollider>(Vec3(200, 0.5f, 200))
            ->transform()
            .setPosition({0, -0.25f, 0});
        for (int i = 0; i < count; ++i) {
            SceneObject* c = rt.createObject("Character");
            c->transform().setPosition(
                {2.0f * static_cast<float>(i % 10), 0, 2.0f * static_cast<float>(i / 10)});
            SceneObject* body = rt.createObject("Body", &c->transform());
            buildHumanoidSkeleton(rt, body->transform());
            auto* a = body->addComponent<Animator>();
            a->loadController(std::string(BENCH_ASSETS_DIR) + "/anim/character.controller.json");
            a->setFloat("Idle", 0.6f);
            auto* ik = body->addComponent<FullBodyIk>();
            for (auto [e, x] : {std::pair{FullBodyEffector::LeftHand, -0.3f},
                                std::pair{FullBodyEffector::RightHand, 0.3f}}) {
                Transform& t = rt.createObject("target", &body->transform())->transform();
                t.setLocalPosition({x, 1.1f, 0.35f});
                ik->effector(e).setTarget(&t);
                ik->effector(e).positionWeight = 1;
            }
            body->addComponent<LookAtIk>()->solver.IKPosition = {0, 1.6f, 5};
            puppets.push_back(rt.createObject("Puppet", &c->transform())->addComponent<Puppet>());
        }
        StateBehaviourRegistry::remove("SingleAnimatorStateListener");
        rt.runFrames(2, kFrame);
        for (Puppet* p : puppets) p->setState(puppetState);
        rt.runFrames(3, kFrame);
        Log::setConsoleEnabled(true);
    }
    Runtime rt;
    std::vector<Puppet*> puppets;
};

void perCharacter(benchmark::State& state, int count) {
    state.counters["us_per_character"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The animation phase alone: animator, both IK solvers and the puppet's pose reading.
void BM_PosePerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Cast cast(count, PuppetState::Alive);
    AnimationSystem& anim = cast.rt.system<AnimationSystem>();
    for (auto _ : state) {
        anim.run();
        benchmark::ClobberMemory();
    }
    perCharacter(state, count);
}
BENCHMARK(BM_PosePerFrame)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

// A whole frame: the physics step with the kinematic puppets, then the pose work.
void BM_AliveFramePerCharacter(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Cast cast(count, PuppetState::Alive);
    for (auto _ : state) cast.rt.frame(kFrame);
    perCharacter(state, count);
}
BENCHMARK(BM_AliveFramePerCharacter)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

// Limp bodies: the simulated ragdolls with their joint pass, lying on the floor.
void BM_DeadFramePerCharacter(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Cast cast(count, PuppetState::Dead);
    cast.rt.runFrames(150, kFrame);
    for (auto _ : state) cast.rt.frame(kFrame);
    perCharacter(state, count);
}
BENCHMARK(BM_DeadFramePerCharacter)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

// One body's first second and a half after it dies, knocked over (state.range(0) == 0) or
// dragged along by a hand with its joints projected (1): the ragdoll's busiest steps, before
// it settles. Reported per step.
void BM_RagdollSteps(benchmark::State& state) {
    const bool dragged = state.range(0) == 1;
    constexpr int kSteps = 75;
    for (auto _ : state) {
        state.PauseTiming();
        auto cast = std::make_unique<Cast>(1, PuppetState::Dead);
        Puppet& p = *cast->puppets.front();
        RigidBody* hand = p.muscleBody("mixamorig:LeftHand");
        if (dragged) {
            cast->rt.runFrames(60, kFrame);
            p.setJointProjection(JointProjection::PositionAndRotation);
        } else {
            p.addVelocity({2, 0, 1});
        }
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            if (dragged) hand->setVelocity({0, 0.5f, -1.5f});
            cast->rt.frame(kFrame);
        }
        state.PauseTiming();
        cast.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_step"] = benchmark::Counter(
        kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RagdollSteps)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
