#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/motor/character_controller.h"
#include "engine/motor/character_motor.h"
#include "engine/motor/motor_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "support/allocation_counter.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

// Walks in a wide circle: along the ground when standing, under gravity otherwise.
class CircleWalker : public CharacterController {
  public:
    CircleWalker(CharacterMotor& motor, float phase) : motor_(motor), heading_(phase) {}
    void updateRotation(Quat&, float) override {}
    void updateVelocity(Vec3& v, float dt) override {
        heading_ += dt * 0.8f;
        Vec3 walk = Vec3(std::sin(heading_), 0, std::cos(heading_)) * 4.0f;
        const CharacterGroundingReport& g = motor_.groundingStatus();
        if (g.isStableOnGround) {
            v = motor_.directionTangentToSurface(walk, g.groundNormal) * 4.0f;
        } else {
            v = walk + Vec3(0, v.y - 30 * dt, 0);
        }
    }

  private:
    CharacterMotor& motor_;
    float heading_;
};

// Walks back and forth along z, turning every `period` seconds: set at the foot of a flight
// of stairs or a slope, it spends its time going up and down it.
class Pacer : public CharacterController {
  public:
    Pacer(CharacterMotor& motor, float period, float direction)
        : motor_(motor), period_(period), direction_(direction) {}
    void updateRotation(Quat&, float) override {}
    void updateVelocity(Vec3& v, float dt) override {
        clock_ += dt;
        if (clock_ >= period_) {
            clock_ -= period_;
            direction_ = -direction_;
        }
        const Vec3 walk(0, 0, direction_ * kSpeed);
        const CharacterGroundingReport& g = motor_.groundingStatus();
        if (g.isStableOnGround) {
            v = motor_.directionTangentToSurface(walk, g.groundNormal) * kSpeed;
        } else {
            v = walk + Vec3(0, v.y - 30 * dt, 0);
        }
    }

  private:
    static constexpr float kSpeed = 3.0f;
    CharacterMotor& motor_;
    float period_;
    float clock_ = 0;
    float direction_;
};

struct Scene {
    std::vector<std::unique_ptr<CircleWalker>> walkers;  // outlive the runtime
    std::vector<std::unique_ptr<Pacer>> pacers;
    Runtime rt;
    std::vector<CharacterMotor*> motors;

    Scene() { rt.system<PhysicsWorld>().setGravity({0, -30, 0}); }

    SceneObject* box(const Vec3& centre, const Vec3& size, const Quat& q = identityQuat()) {
        SceneObject* o = rt.createObject("Box");
        o->transform().setPositionAndRotation(centre, q);
        o->addComponent<BoxCollider>(size);
        return o;
    }
    CharacterMotor* character(const Vec3& at) {
        SceneObject* o = rt.createObject("Character");
        o->setLayer(8);
        o->transform().setPosition(at);
        auto* m = o->addComponent<CharacterMotor>();
        walkers.push_back(std::make_unique<CircleWalker>(*m, static_cast<float>(motors.size())));
        m->setController(walkers.back().get());
        motors.push_back(m);
        return m;
    }
    CharacterMotor* pacer(const Vec3& at, float period, float direction) {
        SceneObject* o = rt.createObject("Character");
        o->setLayer(8);
        o->transform().setPosition(at);
        auto* m = o->addComponent<CharacterMotor>();
        pacers.push_back(std::make_unique<Pacer>(*m, period, direction));
        m->setController(pacers.back().get());
        motors.push_back(m);
        return m;
    }
};

// One motor step of one character walking on a floor among 20 boxes.
void BM_MotorStepAmongBoxes(benchmark::State& state) {
    bench::countBulletAllocations();
    Scene s;
    s.box({0, -0.5f, 0}, {60, 1, 60});
    for (int i = 0; i < 20; ++i) {
        float a = static_cast<float>(i) * 0.314f;
        float radius = 3.0f + static_cast<float>(i % 3);
        s.box({std::sin(a) * radius, 0.5f, std::cos(a) * radius}, {0.8f, 1, 0.8f},
              angleAxis(static_cast<float>(i) * 17, kUp));
    }
    CharacterMotor* m = s.character({0, 0.01f, 0});
    s.rt.runFrames(20, kStep);

    uint64_t before = bench::allocationCount();
    for (auto _ : state) m->simulate(kStep);
    uint64_t allocations = bench::allocationCount() - before;
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(allocations) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MotorStepAmongBoxes)->Unit(benchmark::kMicrosecond);

// All motors of a busy level: 100 characters pacing up and down four flights of stairs and
// four slopes among 100 dynamic crates. The world steps between iterations, outside the
// measured time. "on_stairs_or_slope" is the share of character steps spent off the flat
// floor, so the figure is about what it says.
void BM_HundredCharactersMotorPhase(benchmark::State& state) {
    bench::countBulletAllocations();
    Scene s;
    s.box({0, -0.5f, 0}, {100, 1, 100});
    constexpr int kPerRamp = 12;
    constexpr float kRampWidth = 9;
    for (int flight = 0; flight < 4; ++flight) {
        const float x = -30.0f + 20.0f * static_cast<float>(flight);
        // Eight steps of 0.2, each 0.5 deep, and a landing at the top.
        for (int i = 0; i < 8; ++i) {
            const float h = 0.2f * static_cast<float>(i + 1);
            s.box({x, h / 2, 10.0f + 0.5f * static_cast<float>(i)}, {kRampWidth, h, 0.5f});
        }
        s.box({x, 0.8f, 15.5f}, {kRampWidth, 1.6f, 2});
        // A slope of 20 to 44 degrees rising towards -z.
        const float angle = 20.0f + 8.0f * static_cast<float>(flight);
        s.box({x, 0, -14}, {kRampWidth, 1, 12}, angleAxis(angle, kRight));
        for (int i = 0; i < kPerRamp; ++i) {
            const float across = x - kRampWidth / 2 + 0.75f * (static_cast<float>(i) + 0.5f);
            s.pacer({across, 0.01f, 8.5f}, 2.4f, 1);
            // The slope meets the floor near z = -13; walk up it (towards -z) first.
            s.pacer({across, 0.01f, -11.0f}, 2.0f, -1);
        }
    }
    for (int i = 0; i < 100; ++i) {
        float x = -20.0f + 4.0f * static_cast<float>(i % 10) + 1.5f;
        float z = -4.0f + 0.8f * static_cast<float>(i / 10);
        SceneObject* crate = s.box({x, 0.5f, z}, {0.7f, 0.7f, 0.7f});
        crate->addComponent<RigidBody>()->setMass(10);
    }
    s.rt.runFrames(20, kStep);

    MotorSystem& motors = s.rt.system<MotorSystem>();
    PhysicsWorld& world = s.rt.system<PhysicsWorld>();
    uint64_t allocations = 0;
    long offFlat = 0, characterSteps = 0;
    for (auto _ : state) {
        uint64_t before = bench::allocationCount();
        motors.step(kStep);
        allocations += bench::allocationCount() - before;
        state.PauseTiming();
        world.step(kStep);
        world.dispatchEvents();
        for (const CharacterMotor* m : s.motors) {
            const CharacterGroundingReport& g = m->groundingStatus();
            offFlat += m->transform().position().y > 0.05f ||
                       (g.isStableOnGround && g.groundNormal.y < 0.99f);
            ++characterSteps;
        }
        state.ResumeTiming();
    }
    state.counters["characters"] = static_cast<double>(s.motors.size());
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(allocations) /
                                                       static_cast<double>(state.iterations()));
    state.counters["on_stairs_or_slope"] =
        static_cast<double>(offFlat) / static_cast<double>(std::max(characterSteps, 1L));
}
BENCHMARK(BM_HundredCharactersMotorPhase)->Unit(benchmark::kMillisecond);

}  // namespace
