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

// Where the block ended: how many of its bodies are asleep and their mean height, the same in
// both runs when they simulate the same thing.
struct Outcome {
    int asleep = 0;
    double meanHeight = 0;
    void read(const btDiscreteDynamicsWorld& world) {
        asleep = 0;
        meanHeight = 0;
        int moving = 0;
        for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = world.getCollisionObjectArray()[i];
            if (o->isStaticObject()) continue;
            ++moving;
            if (o->getActivationState() == ISLAND_SLEEPING) ++asleep;
            meanHeight += o->getWorldTransform().getOrigin().y();
        }
        if (moving) meanHeight /= moving;
    }
    void report(benchmark::State& state) const {
        state.counters["asleep"] = asleep;
        state.counters["meanHeight"] = meanHeight;
    }
};

void BM_OurWorld500Boxes(benchmark::State& state) {
    Outcome outcome;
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
        outcome.read(physics.dynamicsWorld());
        world.reset();
        state.ResumeTiming();
    }
    outcome.report(state);
}
BENCHMARK(BM_OurWorld500Boxes)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(kSteps);

// What our world gives Bullet, read off a world of ours holding one box and the floor, so the
// comparison stays like with like when our settings change: solver, gravity, and the
// floor's and a box's material, margin, damping and sleep thresholds.
struct EngineSettings {
    EngineSettings() {
        Runtime rt;
        SceneObject* f = rt.createObject("floor");
        auto* floorBox = f->addComponent<BoxCollider>(Vec3{100, 1, 100});
        SceneObject* o = rt.createObject("box");
        o->addComponent<BoxCollider>();
        auto* body = o->addComponent<RigidBody>();
        PhysicsWorld& physics = rt.system<PhysicsWorld>();
        physics.step(kStep);  // damping is set for the step length at the first step
        solver = physics.dynamicsWorld().getSolverInfo();
        gravity = physics.dynamicsWorld().getGravity();
        const btRigidBody& b = *body->bulletBody();
        boxMargin = b.getCollisionShape()->getMargin();
        floorMargin = floorBox->collisionObject()->getCollisionShape()->getMargin();
        floorFriction = floorBox->collisionObject()->getFriction();
        floorRestitution = floorBox->collisionObject()->getRestitution();
        friction = b.getFriction();
        restitution = b.getRestitution();
        linearDamping = b.getLinearDamping();
        angularDamping = b.getAngularDamping();
        linearSleep = b.getLinearSleepingThreshold();
        angularSleep = b.getAngularSleepingThreshold();
        // Our world leaves its friction and restitution rules in Bullet's globals.
        combinedFriction = gCalculateCombinedFrictionCallback;
        combinedRestitution = gCalculateCombinedRestitutionCallback;
    }
    btContactSolverInfo solver;
    btVector3 gravity;
    btScalar boxMargin, floorMargin, floorFriction, floorRestitution, friction, restitution;
    btScalar linearDamping, angularDamping, linearSleep, angularSleep;
    CalculateCombinedCallback combinedFriction, combinedRestitution;
};

const EngineSettings& engineSettings() {
    static const EngineSettings settings;
    return settings;
}

// The same scene in Bullet alone, configured as our world configures it.
struct BulletWorld {
    explicit BulletWorld(const EngineSettings& s) {
        world.getSolverInfo() = s.solver;
        world.setGravity(s.gravity);
        world.setForceUpdateAllAabbs(false);
        gCalculateCombinedFrictionCallback = s.combinedFriction;
        gCalculateCombinedRestitutionCallback = s.combinedRestitution;
        floorShape.setMargin(s.floorMargin);
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        floor.setActivationState(ISLAND_SLEEPING);
        floor.setFriction(s.floorFriction);
        floor.setRestitution(s.floorRestitution);
        world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter);
        for (const Vec3& p : blockPositions()) {
            // A shape of its own, as each collider of ours builds one.
            auto shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
            shape->setMargin(s.boxMargin);
            btVector3 inertia;
            shape->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape.get(), inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto body = std::make_unique<btRigidBody>(info);
            body->setSleepingThresholds(s.linearSleep, s.angularSleep);
            body->setFriction(s.friction);
            body->setRestitution(s.restitution);
            body->setDamping(s.linearDamping, s.angularDamping);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
            shapes.push_back(std::move(shape));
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
    btCollisionObject floor;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

void BM_BulletOnly500Boxes(benchmark::State& state) {
    const EngineSettings& settings = engineSettings();
    Outcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<BulletWorld>(settings);
        state.ResumeTiming();
        for (int64_t i = 0; i < state.range(0); ++i) world->world.stepSimulation(kStep, 0, kStep);
        state.PauseTiming();
        outcome.read(world->world);
        world.reset();
        state.ResumeTiming();
    }
    outcome.report(state);
}
BENCHMARK(BM_BulletOnly500Boxes)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(kSteps);

// The sync before motors and queries in a crowd standing mostly still: 20 characters of 18
// kinematic limbs each under a root, two of them walking, over 500 settled boxes.
void BM_SyncTransformsMostlyStill(benchmark::State& state) {
    OurWorld world;
    Runtime& rt = world.rt;
    PhysicsWorld& physics = rt.system<PhysicsWorld>();
    std::vector<Transform*> roots;
    for (int c = 0; c < 20; ++c) {
        SceneObject* root = rt.createObject("character");
        root->transform().setPosition({static_cast<float>(c) * 3 - 30, 0, 20});
        roots.push_back(&root->transform());
        for (int l = 0; l < 18; ++l) {
            SceneObject* limb = rt.createObject("limb", &root->transform());
            limb->transform().setLocalPosition({0, 0.1f * static_cast<float>(l), 0});
            limb->addComponent<BoxCollider>(Vec3{0.1f, 0.1f, 0.1f});
            limb->addComponent<RigidBody>()->setKinematic(true);
        }
    }
    for (int i = 0; i < 300; ++i) physics.step(kStep);  // the block settles and sleeps
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        roots[0]->setPosition({x, 0, 20});
        roots[1]->setPosition({x, 0, 25});
        physics.syncTransforms();
    }
}
BENCHMARK(BM_SyncTransformsMostlyStill);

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
