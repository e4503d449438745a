/*
 * Measures the time and heap allocations of a frame in which a moving carrier holds a bag of gold
 * pieces. The pieces are created first, then put into the bag and left to settle in untimed
 * frames. Only after that is the allocation count read and the timed loop started.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "support/allocation_counter.h"
#include "toolkit/carry/gold/gold_bag.h"
#include "toolkit/carry/gold/gold_item.h"

namespace {

// A carrier that is always on the move, so every tail piece sways each frame.
struct MovingCarrier : engine::Component, Tamsel::IGoldBagHolder {
    float GetSpeed() override { return 4; }
    bool CanPut() override { return false; }
    bool PutToBag(engine::SceneObject*) override { return false; }
};

// A frame of a walking carrier whose bag holds range(0) settled pieces.
void BM_SwayingBagFrame(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    bench::countBulletAllocations();
    engine::Runtime rt;
    engine::SceneObject* carrier = rt.createObject("Carrier");
    carrier->addComponent<MovingCarrier>();
    auto* bag = rt.createObject("Bag", &carrier->transform())->addComponent<Tamsel::GoldBag>();
    bag->smoothAll = true;
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject* o = rt.createObject("Gold" + std::to_string(i));
        o->addComponent<engine::RigidBody>();
        o->addComponent<engine::SphereCollider>()->setRadius(0.15f);
        auto* g = o->addComponent<Tamsel::GoldItem>();
        g->size = {0, 0.2f, 0.3f};
        g->curve = engine::Curve::linear(0, 1);
        g->SetDefault();
    }
    rt.frame(0.02f);
    for (auto* g : rt.findAll<Tamsel::GoldItem>()) bag->Put(&g->object());
    // Two seconds in steps of 0.02 is about 100 frames, which keeps the pieces' settling out of
    // both the timing and the count.
    rt.runSeconds(2, 0.02f);

    const uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        // 0.08 units per 0.02 second frame is 4 units per second, the same speed that
        // MovingCarrier reports.
        carrier->transform().translate({0.08f, 0, 0}, true);
        rt.frame(0.02f);
    }
    // This is an average, so rare allocations show as a fraction: 5 over 1,000 frames gives 0.005.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                           static_cast<double>(state.iterations()));
    engine::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_SwayingBagFrame)->Arg(10)->Arg(50);

}  // namespace
