/*
 * Sets up the physics scene in which unlock areas and wait triggers are tested. Walkers wait far
 * out on the x axis and are moved into a box trigger by setting their position; the next step lets
 * physics report it. Receiver, Countdown and Target note the calls they get, with times where
 * tests need them, and Walker notes its payments.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "toolkit/unlock/unlock_interfaces.h"
#include "toolkit/unlock/wait_trigger_interfaces.h"

namespace trigger_test {

constexpr float kStep = 0.02f;
// Layer 8 makes kMask 1 << 8 = 256, the form in which the tested components take their layer.
constexpr int kPersonLayer = 8;

// A walker that can be timed and can pay: from its own purse, or through the currency store.
struct Walker : engine::Component, Tamsel::IWaitTriggerPerson, Tamsel::IUnlockPerson {
    float speed = 0;
    bool useManager = true;
    int purse = 0;
    std::vector<int> payments;
    float GetSpeed() override { return speed; }
    bool UseManager() override { return useManager; }
    bool PayGold(int needPay) override {
        // All or nothing: a purse that cannot cover the portion stays as it is and no payment is
        // noted.
        if (purse < needPay) return false;
        purse -= needPay;
        payments.push_back(needPay);
        return true;
    }
};

// Writes what it is told as "Before(1.00)", "Enter(<object>)", "Exit(<object>)", with the
// time each happened.
struct Receiver : engine::Component, Tamsel::IWaitTrigger {
    std::vector<std::string> calls;
    std::vector<double> enterTimes;
    void TriggerBefore(float t) override {
        // std::to_string writes six decimals, so 1.0 becomes "1.000000" and the first four
        // characters give "1.00".
        calls.push_back("Before(" + std::to_string(t).substr(0, 4) + ")");
    }
    void TriggerEnter(engine::Collider* other) override {
        // A null collider is written as "none"; TriggerExit needs a real one.
        calls.push_back("Enter(" + (other ? other->object().name() : std::string("none")) + ")");
        enterTimes.push_back(time().time);
    }
    void TriggerExit(engine::Collider* other) override {
        calls.push_back("Exit(" + other->object().name() + ")");
    }
    int count(const std::string& c) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), c));
    }
};

struct Countdown : engine::Component, Tamsel::IWaitTriggerUI {
    std::vector<std::string> calls;
    void TriggerEnter(float t) override {
        calls.push_back("Show(" + std::to_string(t).substr(0, 4) + ")");
    }
    void TriggerExit() override { calls.push_back("Hide"); }
};

struct Target : engine::Component, Tamsel::IUnlockArea {
    int price = 100;
    std::vector<double> unlockTimes;
    void Unlock(bool open) override {
        if (open) unlockTimes.push_back(time().time);
    }
    int NeedGold() override { return price; }
};

// A static trigger box at the origin and walkers with kinematic bodies that are put in and
// out of it; the world steps once per frame.
class TriggerTest : public ::testing::Test {
  protected:
    static constexpr engine::LayerMask kMask = 1u << kPersonLayer;

    engine::SceneObject* area(const std::string& name, const engine::Vec3& at = {0, 0, 0}) {
        engine::SceneObject* o = rt.createObject(name);
        o->transform().setPosition(at);
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setSize({2, 2, 2});
        box->setTrigger(true);
        return o;
    }
    // Without a person the result is null, and the body must then be looked up by name. The body
    // is kinematic, so it stays where a test puts it.
    Walker* walker(const std::string& name, bool withPerson = true) {
        engine::SceneObject* o = rt.createObject(name);
        o->setLayer(kPersonLayer);
        o->transform().setPosition(away());
        o->addComponent<engine::RigidBody>()->setKinematic(true);
        o->addComponent<engine::SphereCollider>()->setRadius(0.3f);
        return withPerson ? o->addComponent<Walker>() : nullptr;
    }
    // Hands out a new spot per call, x = 10, 13, 16 and so on, so waiting walkers of radius 0.3
    // touch neither each other nor an area at the origin.
    engine::Vec3 away() { return {10.0f + 3.0f * static_cast<float>(walkers_++), 0, 0}; }
    static void put(engine::SceneObject& o, const engine::Vec3& at) {
        o.transform().setPosition(at);
    }
    static void enter(engine::Component& w) { put(w.object(), {0, 0, 0}); }
    void leave(engine::Component& w) { put(w.object(), away()); }
    void step(int frames = 1) { rt.runFrames(frames, kStep); }
    // Steps until the condition holds or `limit` seconds pass; the time it took.
    template <class F>
    double timeUntil(F done, double limit = 5) {
        // Measured from the call in whole steps, and 0 if the condition already holds. Reaching
        // the limit is no failure by itself, so callers must check the result.
        const double start = rt.time().time;
        while (!done() && rt.time().time - start < limit) step();
        return rt.time().time - start;
    }

    engine::Runtime rt;

  private:
    int walkers_ = 0;
};

}  // namespace trigger_test
