/*
 * Builds the world of the gold tests: a floor, a pool, and a carrier whose bag hangs on it as a
 * child object. Pieces are made on demand, get layer masks that match the carrier and the floor,
 * and are listed in the order they were made. The runtime owns the objects, so the raw pointers
 * kept here are valid only while it lives and the object has not been destroyed.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "toolkit/carry/gold/gold_bag.h"
#include "toolkit/carry/gold/gold_item.h"
#include "toolkit/carry/queue_stuff_extensions.h"
#include "toolkit/pool/dict_pool.h"

namespace gold_test {

constexpr float kFrame = 0.02f;
constexpr int kGroundLayer = 0;
constexpr int kCarrierLayer = 9;

// Walks at a set speed and takes every piece offered.
struct Carrier : engine::Component, Tamsel::IGoldBagHolder {
    engine::Handle<Tamsel::GoldBag> bag;
    float speed = 0;
    float GetSpeed() override { return speed; }
    bool CanPut() override { return true; }
    // A missing or destroyed bag refuses the piece instead of being called.
    bool PutToBag(engine::SceneObject* gold) override { return bag && bag->Put(gold); }
};

// A floor, a pool, and a carrier with its bag one unit up; pieces are spheres with bodies.
class GoldTest : public ::testing::Test {
  protected:
    GoldTest() {
        rt.createObject("DictPool")->addComponent<Tamsel::DictPool>();
        engine::SceneObject* floor = rt.createObject("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        // One unit high and centred at -0.5, so the surface lies at y = 0.
        floor->addComponent<engine::BoxCollider>()->setSize({100, 1, 100});

        engine::SceneObject* c = rt.createObject("Carrier");
        c->setLayer(kCarrierLayer);
        c->transform().setPosition({-20, 0.5f, 0});
        c->addComponent<engine::RigidBody>()->setKinematic(true);
        c->addComponent<engine::SphereCollider>()->setRadius(0.5f);
        carrier = c->addComponent<Carrier>();
        engine::SceneObject* b = rt.createObject("Bag", &c->transform());
        // Relative to the carrier, which puts the bag at (-20, 1.5, -0.5) in the world at the
        // start.
        b->transform().setLocalPosition({0, 1, -0.5f});
        bag = b->addComponent<Tamsel::GoldBag>();
        carrier->bag = bag;
    }

    Tamsel::GoldItem* piece(const engine::Vec3& at, engine::Transform* parent = nullptr) {
        engine::SceneObject* o = rt.createObject("Gold" + std::to_string(made_++), parent);
        o->transform().setPosition(at);
        o->addComponent<engine::RigidBody>();
        o->addComponent<engine::SphereCollider>()->setRadius(0.15f);
        auto* g = o->addComponent<Tamsel::GoldItem>();
        // Masks, not layer numbers: bit 9 is the carrier and bit 0 the floor. Changing a layer
        // constant keeps both sides in step.
        g->layer = 1u << kCarrierLayer;
        g->GroundLayers = 1u << kGroundLayer;
        // y is the rise per layer of the stack, and z scales how far a swaying piece trails its
        // cell.
        g->size = {0, 0.2f, 0.3f};
        g->curve = engine::Curve::linear(0, 1);
        g->SetDefault();
        pieces.push_back(g);
        return g;
    }
    // The y of the cell record is the layer; -1 stands for a piece with no record.
    static int layerOf(const Tamsel::GoldItem& g) {
        auto id = Tamsel::QueueStuffExtensions::GetQueueStuffId(g.object());
        return id ? static_cast<int>(id->y) : -1;
    }
    void run(float seconds) { rt.runSeconds(seconds, kFrame); }

    // Declared before the runtime so that it is destroyed after it and still captures what
    // teardown logs.
    engine::ScopedLogCapture cap;
    engine::Runtime rt;
    Carrier* carrier = nullptr;
    Tamsel::GoldBag* bag = nullptr;
    std::vector<Tamsel::GoldItem*> pieces;

  private:
    int made_ = 0;
};

}  // namespace gold_test
