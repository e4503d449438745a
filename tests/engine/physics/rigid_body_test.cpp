#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <thread>

#include "engine/physics/bullet_math.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

// A shape dropped on the floor comes to rest with its lowest point on the floor's top face.
struct RestCase {
    const char* name;
    float restingHeight;  // of the object's origin, from the shape's size
};

TEST_F(PhysicsTest, ShapesFallAndRestOnTheFloor) {
    floor();
    auto* box = dynamicBox("box", {0, 4, 0}, {1, 2, 1});
    auto* sphere = dynamicSphere("sphere", {5, 6, 0}, 0.75f);
    SceneObject* capsuleObject = make("capsule", {-5, 3, 0});
    capsuleObject->addComponent<CapsuleCollider>(0.4f, 2.0f, 1);
    auto* capsule = capsuleObject->addComponent<RigidBody>();
    capsule->setConstraints(RigidBodyConstraints::FreezeRotation);  // keep it standing

    steps(150);  // 3 s

    const RestCase cases[] = {{"box", 1.0f}, {"sphere", 0.75f}, {"capsule", 1.0f}};
    RigidBody* bodies[] = {box, sphere, capsule};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(bodies[i]->position().y, cases[i].restingHeight, 0.03f);
        EXPECT_LT(glm::length(bodies[i]->velocity()), 0.05f);
    }
}

TEST_F(PhysicsTest, FallFollowsGravityAndCanBeChanged) {
    auto* box = dynamicBox("box", {0, 100, 0});
    steps(50);  // 1 s of free fall: about g/2
    EXPECT_NEAR(box->position().y, 100 - 9.81f / 2, 0.15f);
    EXPECT_NEAR(box->velocity().y, -9.81f, 0.05f);

    world().setGravity({0, 0, 0});
    const float y = box->position().y;
    steps(10);
    EXPECT_NEAR(box->position().y, y - 9.81f * 0.2f, 0.01f);  // keeps its speed

    box->setUseGravity(false);
    world().setGravity({0, -9.81f, 0});
    const Vec3 v = box->velocity();
    steps(10);
    EXPECT_NEAR(box->velocity().y, v.y, 1e-3f);
}

TEST_F(PhysicsTest, FreezeConstraintsHoldAxes) {
    floor();
    // A box dropped on a tilted ramp slides and turns unless its axes are frozen.
    SceneObject* ramp = make("ramp", {0, 0, 0});
    ramp->transform().setEulerAngles({0, 0, 30});
    ramp->addComponent<BoxCollider>(Vec3{10, 0.5f, 4});

    auto* free = dynamicBox("free", {0, 2, -1});
    auto* frozenX = dynamicBox("frozenX", {0, 2, 1});
    frozenX->setConstraints(RigidBodyConstraints::FreezePositionX |
                            RigidBodyConstraints::FreezeRotation);
    auto* all = dynamicBox("all", {3, 4, 0});
    all->setConstraints(RigidBodyConstraints::FreezeAll);

    steps(60);
    EXPECT_GT(std::abs(free->position().x), 0.3f);
    EXPECT_NEAR(frozenX->position().x, 0, 1e-4f);
    EXPECT_LT(angleBetween(frozenX->rotation(), identityQuat()), 0.01f);
    EXPECT_NEAR(all->position().y, 4, 1e-4f);  // not even gravity moves it
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsExpected) {
    world().setGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step, for a push of 10 on a 2 kg body
    };
    const Case cases[] = {{ForceMode::Force, 10.0f / 2 * kStep},
                          {ForceMode::Acceleration, 10.0f * kStep},
                          {ForceMode::Impulse, 10.0f / 2},
                          {ForceMode::VelocityChange, 10.0f}};
    std::vector<RigidBody*> bodies;
    const char* names[] = {"force", "acceleration", "impulse", "velocityChange"};
    for (int i = 0; i < 4; ++i) {
        auto* b = dynamicBox(names[i], {i * 3.0f, 0, 0});
        b->setMass(2);
        bodies.push_back(b);
    }
    steps(1);
    for (size_t k = 0; k < bodies.size(); ++k) bodies[k]->addForce({0, 0, 10}, cases[k].mode);
    steps(1);
    for (size_t k = 0; k < bodies.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(bodies[k]->velocity().z, cases[k].expectedSpeed, 1e-3f);
    }
    // Continuous forces last one step; instant changes stay.
    steps(1);
    EXPECT_NEAR(bodies[0]->velocity().z, cases[0].expectedSpeed, 1e-3f);
    EXPECT_NEAR(bodies[3]->velocity().z, 10.0f, 1e-3f);
}

TEST_F(PhysicsTest, DragSlowsBodies) {
    world().setGravity({0, 0, 0});
    auto* body = dynamicBox("b", {0, 0, 0});
    body->setDrag(1);
    steps(1);
    body->setVelocity({10, 0, 0});
    steps(50);
    // Each step keeps 1/(1 + drag*dt) of the speed.
    EXPECT_NEAR(body->velocity().x, 10 * std::pow(1 / (1 + kStep), 50.0f), 0.05f);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheParentBodyAsOneCompound) {
    floor();
    // A dumbbell: two spheres on children of one body, no collider on the body's object.
    SceneObject* root = make("dumbbell", {0, 3, 0});
    auto* body = root->addComponent<RigidBody>();
    SceneObject* left = rt.createObject("left", &root->transform());
    left->transform().setLocalPosition({-1, 0, 0});
    auto* leftBall = left->addComponent<SphereCollider>(0.5f);
    SceneObject* right = rt.createObject("right", &root->transform());
    right->transform().setLocalPosition({1, 0, 0});
    auto* rightBall = right->addComponent<SphereCollider>(0.5f);

    steps(100);
    EXPECT_EQ(leftBall->attachedRigidBody(), body);
    EXPECT_EQ(rightBall->attachedRigidBody(), body);
    EXPECT_EQ(leftBall->collisionObject(), rightBall->collisionObject());
    EXPECT_EQ(body->colliders().size(), 2u);
    // It rests on both balls, level, and its children moved with it.
    EXPECT_NEAR(left->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(right->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::distance(left->transform().position(), right->transform().position()), 2,
                1e-3f);
    EXPECT_NEAR(body->worldCenterOfMass().y, 0.5f, 0.03f);
    // Rays and contacts name the part they meet.
    RaycastHit hit;
    ASSERT_TRUE(world().raycast(right->transform().position() + Vec3(0, 3, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, rightBall);
    EXPECT_EQ(hit.rigidbody, body);
    ASSERT_TRUE(world().raycast(left->transform().position() + Vec3(0, 3, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, leftBall);

    // Without the body the balls stay where they are, as static colliders.
    rt.destroyImmediate(body);
    steps(1);
    EXPECT_EQ(leftBall->attachedRigidBody(), nullptr);
    EXPECT_NE(leftBall->collisionObject(), rightBall->collisionObject());
}

TEST_F(PhysicsTest, ScaleOfTheTransformScalesTheShape) {
    floor();
    SceneObject* o = make("big", {0, 5, 0});
    o->transform().setLocalScale({2, 3, 2});
    auto* box = o->addComponent<BoxCollider>();
    o->addComponent<RigidBody>();
    steps(150);
    EXPECT_NEAR(o->transform().position().y, 1.5f, 0.03f);
    EXPECT_NEAR(box->bounds().size().y, 3, 0.01f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    floor();
    SceneObject* pusher = make("pusher", {-3, 0.5f, 0});
    pusher->addComponent<BoxCollider>(Vec3{1, 1, 1});
    auto* kin = pusher->addComponent<RigidBody>();
    kin->setKinematic(true);
    auto* box = dynamicBox("box", {0, 0.5f, 0});
    steps(10);
    for (int i = 0; i < 100; ++i) {
        pusher->transform().translate({0.04f, 0, 0}, true);  // 2 m/s
        steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 1, 1e-4f);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-4f);  // no gravity
    EXPECT_GT(box->position().x, 1.8f);                          // pushed ahead
    EXPECT_NEAR(kin->velocity().x, 2, 0.05f);
}

TEST_F(PhysicsTest, MovePositionMovesAKinematicBodyDuringTheNextStep) {
    SceneObject* o = make("k", {0, 0, 0});
    o->addComponent<SphereCollider>();
    auto* kin = o->addComponent<RigidBody>();
    kin->setKinematic(true);
    steps(1);
    kin->movePosition({1, 0, 0});
    EXPECT_NEAR(o->transform().position().x, 0, 1e-6f);  // not yet
    steps(1);
    EXPECT_NEAR(o->transform().position().x, 1, 1e-5f);
    EXPECT_NEAR(kin->velocity().x, 1 / kStep, 0.01f);
}

// A limb brought back to its character jumps there: what it lands next to is nudged aside at
// most, not thrown at the speed the jump would have taken.
TEST_F(PhysicsTest, SetPositionJumpsAKinematicBodyThereWithoutSpeed) {
    floor();
    SceneObject* o = make("k", {-6, 0.5f, 0});
    o->addComponent<BoxCollider>(Vec3{1, 1, 1});
    auto* kin = o->addComponent<RigidBody>();
    kin->setKinematic(true);
    auto* box = dynamicBox("box", {0, 0.5f, 0});
    steps(10);
    kin->setPosition({-0.9f, 0.5f, 0});
    steps(1);
    EXPECT_NEAR(o->transform().position().x, -0.9f, 1e-5f);
    EXPECT_LT(glm::length(kin->velocity()), 0.01f);
    steps(5);
    EXPECT_LT(glm::length(box->velocity()), 3.0f);
    EXPECT_LT(box->position().x, 0.5f);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsIt) {
    auto* box = dynamicBox("b", {0, 10, 0});
    steps(10);
    box->transform().setPosition({5, 20, 0});
    const float vy = box->velocity().y;
    steps(1);
    EXPECT_NEAR(box->position().x, 5, 1e-4f);
    EXPECT_NEAR(box->position().y, 20 + (vy - 9.81f * kStep) * kStep, 1e-3f);
}

// Whatever moves an object, Bullet has it where its transform says after the next step: a
// move of its own transform or of an ancestor's, with the world pose read in between or not,
// repeated over frames, or made after a mid-frame sync.
TEST_F(PhysicsTest, BulletFollowsEveryTransformThatMoved) {
    // root > arm > hand (kinematic body) and wall (two static colliders on one object);
    // root > crate (dynamic, weightless, with a trigger on its own object).
    struct Rig {
        Runtime* rt;
        Transform* root;
        Transform* arm;
        Transform* hand;
        RigidBody* handBody;
        RigidBody* crate;
        void step() { rt->runFrames(1, kStep); }
    };
    struct Case {
        const char* name;
        void (*play)(Rig&);
    };
    const Case cases[] = {
        {"own transform",
         [](Rig& r) {
             r.hand->setLocalPosition({2, 0, 0});
             r.step();
         }},
        {"parent",
         [](Rig& r) {
             r.arm->setLocalPosition({0, 7, 0});
             r.step();
         }},
        {"grandparent, world pose read first",
         [](Rig& r) {
             r.root->setPosition({3, 0, -2});
             (void)r.hand->position();
             (void)r.hand->rotation();
             r.step();
         }},
        {"grandparent turned",
         [](Rig& r) {
             r.root->setRotation(angleAxis(90, kUp));
             r.step();
         }},
        {"ancestor in two frames",
         [](Rig& r) {
             r.root->translate({1, 0, 0}, true);
             r.step();
             r.root->translate({1, 0, 0}, true);
             r.step();
         }},
        {"the body, then its parent",
         [](Rig& r) {
             r.hand->setLocalPosition({2, 0, 0});
             r.step();
             r.arm->setLocalPosition({0, 7, 0});
             r.step();
         }},
        {"again after a mid-frame sync",
         [](Rig& r) {
             r.root->translate({1, 0, 0}, true);
             r.rt->system<PhysicsWorld>().syncTransforms();
             r.root->translate({0, 0, 1}, true);
             r.step();
         }},
        {"move targets on both sides of a mid-frame sync",
         [](Rig& r) {
             r.handBody->movePosition({1, 6, 0});
             r.rt->system<PhysicsWorld>().syncTransforms();
             r.handBody->movePosition({1, 6, 1});
             r.step();
         }},
        {"a move target while the body waits for its rebuild",
         [](Rig& r) {
             r.handBody->movePosition({1, 6, 0});
             r.hand->object().setLayer(3);  // the body is built anew at the sync
             r.rt->system<PhysicsWorld>().syncTransforms();
             r.step();
         }},
        {"grandparent moved on a job's thread",
         [](Rig& r) {
             std::thread job([&r] {
                 Transform::beginConcurrentReads();
                 r.root->translate({0, 0, 2}, true);
                 Transform::endConcurrentReads();
             });
             job.join();
             r.step();
         }},
        {"the crate's own motion",
         [](Rig& r) {
             r.crate->setVelocity({0, 0, 2});
             for (int i = 0; i < 5; ++i) r.step();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime local;
        SceneObject* root = local.createObject("root");
        SceneObject* arm = local.createObject("arm", &root->transform());
        arm->transform().setLocalPosition({0, 5, 0});
        SceneObject* hand = local.createObject("hand", &arm->transform());
        hand->transform().setLocalPosition({1, 0, 0});
        hand->addComponent<BoxCollider>(Vec3{0.5f, 0.5f, 0.5f});
        auto* kinematic = hand->addComponent<RigidBody>();
        kinematic->setKinematic(true);
        SceneObject* wall = local.createObject("wall", &arm->transform());
        wall->transform().setLocalPosition({-1, 0, 0});
        auto* wallLow = wall->addComponent<BoxCollider>(Vec3{0.2f, 1, 1});
        auto* wallHigh = wall->addComponent<BoxCollider>(Vec3{0.2f, 1, 1}, Vec3{0, 1.5f, 0});
        SceneObject* crate = local.createObject("crate", &root->transform());
        crate->transform().setLocalPosition({0, 0, 3});
        crate->addComponent<BoxCollider>();
        auto* sensor = crate->addComponent<SphereCollider>(1.0f);
        sensor->setTrigger(true);
        auto* dynamic = crate->addComponent<RigidBody>();
        dynamic->setUseGravity(false);
        Rig rig{&local, &root->transform(), &arm->transform(), &hand->transform(), kinematic,
                dynamic};
        local.runFrames(3, kStep);
        dynamic->sleep();
        local.runFrames(2, kStep);

        c.play(rig);

        auto bulletAt = [](const btCollisionObject* o) {
            return toVec3(o->getWorldTransform().getOrigin());
        };
        auto expectAt = [](const Vec3& bullet, const Vec3& scene, const char* what) {
            SCOPED_TRACE(what);
            EXPECT_NEAR(glm::distance(bullet, scene), 0, 1e-4f)
                << bullet.x << " " << bullet.y << " " << bullet.z << " vs " << scene.x << " "
                << scene.y << " " << scene.z;
        };
        expectAt(bulletAt(kinematic->bulletBody()), hand->transform().position(), "hand");
        expectAt(bulletAt(wallLow->collisionObject()), wall->transform().position(),
                 "wall, low part");
        expectAt(bulletAt(wallHigh->collisionObject()),
                 wall->transform().transformPoint({0, 1.5f, 0}), "wall, high part");
        expectAt(bulletAt(dynamic->bulletBody()), crate->transform().position(), "crate");
        // A trigger riding on a body follows it at the sync after the body moved, as queries
        // and the next step see it.
        local.system<PhysicsWorld>().syncTransforms();
        expectAt(bulletAt(sensor->collisionObject()), crate->transform().position(),
                 "crate's trigger");
    }
}

TEST_F(PhysicsTest, BodiesFallAsleepAndWakeUp) {
    floor();
    auto* box = dynamicBox("b", {0, 0.5f, 0});
    steps(200);
    EXPECT_TRUE(box->isSleeping());
    box->wakeUp();
    EXPECT_FALSE(box->isSleeping());
    box->addForce({0, 600, 0});
    steps(2);
    EXPECT_GT(box->position().y, 0.51f);

    // Put to sleep in mid-air, it hangs there until something wakes it.
    auto* flying = dynamicBox("f", {5, 10, 0});
    steps(1);
    flying->sleep();
    const float y = flying->position().y;
    steps(10);
    EXPECT_TRUE(flying->isSleeping());
    EXPECT_FLOAT_EQ(flying->position().y, y);
    flying->wakeUp();
    steps(10);
    EXPECT_LT(flying->position().y, y - 0.1f);
}

TEST_F(PhysicsTest, KinematicSwitchStopsAndRestartsTheBody) {
    auto* box = dynamicBox("b", {0, 10, 0});
    steps(10);
    box->setKinematic(true);
    const float y = box->position().y;
    steps(10);
    EXPECT_NEAR(box->position().y, y, 1e-5f);
    box->setKinematic(false);
    steps(10);
    EXPECT_LT(box->position().y, y - 0.1f);
}

}  // namespace
}  // namespace physics_test
