/*
 * Gives physics tests a runtime with helpers that place bodies and advance time by a fixed amount,
 * plus a component that writes down the collision and trigger calls it gets. A test attaches a
 * Listener to an object and hands it the journal; the calls then become text lines, in the order
 * they arrive, for count() and has() to look up.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

using namespace engine;

constexpr float kStep = 0.02f;

// Records the notifications its object receives as "<object>.<Hook>(<other object>)".
struct Journal {
    std::vector<std::string> lines;
    // Matches whole lines, so the text must be exact, as in "box.CollisionEnter(Floor)".
    int count(const std::string& s) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), s));
    }
    bool has(const std::string& s) const { return count(s) > 0; }
    void clear() { lines.clear(); }
};

class Listener : public Component {
  public:
    explicit Listener(Journal& j) : j_(j) {}
    void onTriggerEnter(Collider& o) override { log("TriggerEnter", o); }
    void onTriggerStay(Collider& o) override { log("TriggerStay", o); }
    void onTriggerExit(Collider& o) override { log("TriggerExit", o); }
    void onCollisionEnter(const Collision& c) override {
        log("CollisionEnter", *c.collider);
        lastEnter = c;
        // The contact points are copied into a vector of the listener's own, so a test can read
        // them after the call has returned. A later enter replaces both members.
        lastContacts.assign(c.contacts.begin(), c.contacts.end());
    }
    void onCollisionStay(const Collision& c) override { log("CollisionStay", *c.collider); }
    void onCollisionExit(const Collision& c) override { log("CollisionExit", *c.collider); }

    Collision lastEnter;
    std::vector<ContactPoint> lastContacts;

  private:
    void log(const char* hook, Collider& other) {
        j_.lines.push_back(object().name() + "." + hook + "(" + other.object().name() + ")");
    }
    Journal& j_;
};

// A runtime with helpers that build the usual bodies.
class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsWorld& world() { return rt.system<PhysicsWorld>(); }

    SceneObject* make(const std::string& name, const Vec3& position) {
        SceneObject* o = rt.createObject(name);
        o->transform().setPosition(position);
        return o;
    }
    // A static box whose top face is at y = 0.
    BoxCollider* floor(const Vec3& size = {40, 1, 40}) {
        // The centre goes half a height below zero: with a height of 1 it is at -0.5 and the top
        // at 0. No rigid body is added, which keeps it static.
        return make("Floor", {0, -size.y / 2, 0})->addComponent<BoxCollider>(size);
    }
    RigidBody* dynamicBox(const std::string& name, const Vec3& position,
                          const Vec3& size = Vec3(1)) {
        SceneObject* o = make(name, position);
        o->addComponent<BoxCollider>(size);
        return o->addComponent<RigidBody>();
    }
    RigidBody* dynamicSphere(const std::string& name, const Vec3& position, float radius = 0.5f) {
        SceneObject* o = make(name, position);
        o->addComponent<SphereCollider>(radius);
        return o->addComponent<RigidBody>();
    }
    BoxCollider* triggerBox(const std::string& name, const Vec3& position, const Vec3& size) {
        auto* c = make(name, position)->addComponent<BoxCollider>(size);
        c->setTrigger(true);
        return c;
    }
    // Simulated time is n times 0.02 s, so steps(50) is one second.
    void steps(int n) { rt.runFrames(n, kStep); }

    Journal journal;  // outlives the runtime, whose teardown may still notify
    // Members are destroyed in reverse order of declaration, so rt must stay declared after
    // journal.
    Runtime rt;
};

}  // namespace physics_test
