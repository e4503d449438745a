// Physics layer costs: our world against the same world driven by Bullet alone, and the
// queries game code calls every frame.
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr int kSteps = 500;

// The 10 x 10 x 5 block of unit boxes, a little apart, just above the floor.
std::vector<Vec3> blockPositions() {
    std::vector<Vec3> p;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 10; ++x) {
            for (int z = 0; z < 10; ++z)
                p.push_back({(x - 4.5f) * 1.1f, 0.6f + y * 1.1f, (z - 4.5f) * 1.1f});
        }
    }
    return p;
}

struct OurWorld {
    OurWorld() {
        SceneObject* floor = rt.createObject("floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>(Vec3{100, 1, 100});
        for (const Vec3& p : blockPositions()) {
            SceneObject* o = rt.createObject("box");
            o->transform().setPosition(p);
            o->addComponent<BoxCollider>();
            o->addComponent<RigidBody>();
        }
        rt.system<PhysicsWorld>().flush();
    }
    Runtime rt;
};

void BM_OurWorld500Boxes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<OurWorld>();
        PhysicsWorld& physics = world->rt.system<PhysicsWorld>();
        state.ResumeTiming();
        for (int64_t i = 0; i < state.range(0); ++i) {
            physics.step(kStep);
            physics.dispatchEvents();
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OurWorld500Boxes)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(kSteps);

btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

// The same scene in Bullet alone, configured as our world configures it.
struct BulletWorld {
    BulletWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        gCalculateCombinedFrictionCallback = averageFriction;
        floorShape.setMargin(0.04f);
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        floor.setActivationState(ISLAND_SLEEPING);
        floor.setFriction(0.6f);
        world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter);
        boxShape.setMargin(0.04f);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        for (const Vec3& p : blockPositions()) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto body = std::make_unique<btRigidBody>(info);
            body->setSleepingThresholds(0.1f, 0.1f);
            body->setFriction(0.6f);
            body->setDamping(0, 1 - std::pow(1 / (1 + 0.05f * kStep), 1 / kStep));
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    ~BulletWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&floor);
    }
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(50, 0.5f, 50)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btCollisionObject floor;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

void BM_BulletOnly500Boxes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<BulletWorld>();
        state.ResumeTiming();
        for (int64_t i = 0; i < state.range(0); ++i) world->world.stepSimulation(kStep, 0, kStep);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BulletOnly500Boxes)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(kSteps);

// Queries against the settled block.
struct SettledWorld {
    SettledWorld() {
        for (int i = 0; i < 100; ++i) world.rt.system<PhysicsWorld>().step(kStep);
    }
    OurWorld world;
};

void BM_RaycastDown(benchmark::State& state) {
    SettledWorld w;
    PhysicsWorld& physics = w.world.rt.system<PhysicsWorld>();
    RaycastHit hit;
    int i = 0;
    for (auto _ : state) {
        const float x = static_cast<float>(i++ % 100) * 0.1f - 5.0f;
        benchmark::DoNotOptimize(physics.raycast({x, 20, 0.3f}, {0, -1, 0}, hit, 40));
    }
}
BENCHMARK(BM_RaycastDown);

void BM_OverlapSphereIntoBuffer(benchmark::State& state) {
    SettledWorld w;
    PhysicsWorld& physics = w.world.rt.system<PhysicsWorld>();
    std::array<Collider*, 32> found{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(physics.overlapSphere({0, 1, 0}, 1.5f, found));
    }
}
BENCHMARK(BM_OverlapSphereIntoBuffer);

}  // namespace
