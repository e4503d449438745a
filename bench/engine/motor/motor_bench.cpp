#include <benchmark/benchmark.h>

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

struct Scene {
    std::vector<std::unique_ptr<CircleWalker>> walkers;  // outlive the runtime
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

// All motors of a busy level: stairs, slopes, 100 dynamic boxes and 100 characters. The
// world steps between iterations, outside the measured time.
void BM_HundredCharactersMotorPhase(benchmark::State& state) {
    bench::countBulletAllocations();
    Scene s;
    s.box({0, -0.5f, 0}, {80, 1, 80});
    for (int flight = 0; flight < 4; ++flight) {
        float x = -24.0f + 16.0f * static_cast<float>(flight);
        for (int i = 0; i < 8; ++i) {
            float h = 0.2f * static_cast<float>(i + 1);
            s.box({x, h / 2, 20.0f + 0.5f * static_cast<float>(i)}, {4, h, 0.5f});
        }
        s.box({x, 0, -20}, {6, 1, 12},
              angleAxis(20.0f + 8.0f * static_cast<float>(flight), kRight));
    }
    for (int i = 0; i < 100; ++i) {
        float x = -20.0f + 4.0f * static_cast<float>(i % 10) + 1.5f;
        float z = -20.0f + 4.0f * static_cast<float>(i / 10) + 1.5f;
        SceneObject* crate = s.box({x, 0.5f, z}, {0.7f, 0.7f, 0.7f});
        crate->addComponent<RigidBody>()->setMass(10);
    }
    for (int i = 0; i < 100; ++i) {
        float x = -20.0f + 4.0f * static_cast<float>(i % 10);
        float z = -20.0f + 4.0f * static_cast<float>(i / 10);
        s.character({x, 0.01f, z});
    }
    s.rt.runFrames(20, kStep);

    MotorSystem& motors = s.rt.system<MotorSystem>();
    PhysicsWorld& world = s.rt.system<PhysicsWorld>();
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = bench::allocationCount();
        motors.step(kStep);
        allocations += bench::allocationCount() - before;
        state.PauseTiming();
        world.step(kStep);
        world.dispatchEvents();
        state.ResumeTiming();
    }
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(allocations) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HundredCharactersMotorPhase)->Unit(benchmark::kMillisecond);

}  // namespace
