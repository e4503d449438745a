/*
 * Times a frame in which a character walks over a flat floor under steady input, and reports the
 * heap allocations per step. The scene first runs without input, then with it, before the count is
 * read.
 */
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "engine/motor/character_motor.h"
#include "engine/motor/motor_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "support/allocation_counter.h"
#include "toolkit/movement/easy_character_move.h"

namespace {

// One physics step of a walking character: the motor plus its movement controller.
void BM_ControllerStep(benchmark::State& state) {
    bench::countBulletAllocations();
    engine::Runtime rt;
    auto* floor = rt.createObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<engine::BoxCollider>(engine::Vec3{400, 1, 400});
    auto* c = rt.createObject("Character");
    c->addComponent<engine::CharacterMotor>();
    auto* move = c->addComponent<Tamsel::EasyCharacterMove>();
    rt.runFrames(3, 0.02f);
    Tamsel::PlayerCharacterInputs in;
    in.MoveAxisForward = 1;
    in.MoveAxisRight = 0.3f;
    move->SetInputs(in);
    // Ten untimed frames with the input applied keep the start of the walk, and whatever it
    // allocates, out of the measurement.
    rt.runFrames(10, 0.02f);
    const uint64_t before = bench::allocationCount();
    // The input is not set again here, so the loop relies on the controller keeping what it was
    // given.
    for (auto _ : state) rt.frame(0.02f);
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ControllerStep);

}  // namespace
