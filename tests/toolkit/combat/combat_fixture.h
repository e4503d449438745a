#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "toolkit/combat/gun_interfaces.h"
#include "toolkit/combat/single_gun.h"
#include "toolkit/pool/dict_pool.h"

namespace combat_test {

using namespace engine;
using Tamsel::PersonDeadType;

constexpr int kEnemyLayer = 8;
constexpr int kWallLayer = 9;
// A sixteenth of a second: weapon intervals of 0.75 s are whole frames, exactly.
constexpr float kFrame = 1.0f / 16;

// A level's target: lockable while alive, aimed at its own centre, keeps what hits it.
class Dummy : public Component, public Tamsel::IGunLockTarget, public Tamsel::IGunDamage {
  public:
    struct HitRecord {
        float damage;
        Vec3 position;
        PersonDeadType type;
    };
    // Tests may clear this to make the target no longer lockable without destroying it.
    bool alive = true;
    std::vector<HitRecord> hits;

    bool Alive() override { return alive; }
    Transform* LockTarget() override { return &transform(); }
    void Hit(float damage, const Vec3& position, PersonDeadType type) override {
        // Hits are appended without any filter, so a double hit shows up as two records.
        hits.push_back({damage, position, type});
    }
};

// The bullet of gun tests: records when it was fired and at what.
class ShotProbe : public Component, public Tamsel::IBullet {
  public:
    struct Shot {
        double time;
        Transform* target;
        float damage;
        PersonDeadType type;
        Vec3 from;
    };
    // Shared by all probes because each shot may come from another pooled object. The CombatTest
    // constructor empties it, or shots of an earlier test would be counted.
    static inline std::vector<Shot> shots;
    void Fire(LayerMask, Transform* target, float damage, float, PersonDeadType type) override {
        // Recorded before the probe is switched on, with its position at that moment as the place
        // of the shot. The target is kept as a bare pointer, so it may be followed only while that
        // object lives.
        shots.push_back({runtime().time().time, target, damage, type, transform().position()});
        object().setActive(true);
    }
};

// A scene with the keyed pool; helpers build guns, targets and walls.
class CombatTest : public ::testing::Test {
  protected:
    CombatTest() {
        // A fixed seed makes random choices repeat from run to run.
        Random::seed(11);
        ShotProbe::shots.clear();
        rt.system<Assets>().setRoot(TEST_ASSETS_DIR);
        pool = rt.createObject("DictPool")->addComponent<Tamsel::DictPool>();
    }

    std::shared_ptr<const ObjectTemplate> templateOf(const std::string& json,
                                                     const std::string& label) {
        auto t = rt.system<Assets>().templateFromText(json, label);
        // A failed load is reported here with its label, but the test goes on and the caller
        // receives null.
        EXPECT_TRUE(t) << label;
        return t;
    }
    std::shared_ptr<const ObjectTemplate> probeBullet() {
        return templateOf(R"({"name": "Probe", "components": [{"type": "TestShotProbe"}]})",
                          "probe");
    }
    // Aims at the enemy layer only and leaves the other values at their defaults. The result is
    // not const, so a test can adjust it before handing it to makeGun, which takes it as const.
    std::shared_ptr<Tamsel::PlayerWeaponSetting> weaponSetting() {
        auto s = std::make_shared<Tamsel::PlayerWeaponSetting>();
        s->layer = layerBit(kEnemyLayer);
        s->bullet = probeBullet();
        return s;
    }

    // A holder (the body the gun turns) with the gun at its centre and `barrels` barrels,
    // each with a muzzle half a unit ahead and a grip.
    Tamsel::SingleGun* makeGun(std::shared_ptr<const Tamsel::PlayerWeaponSetting> setting,
                               float range, int barrels = 1) {
        SceneObject* holder = rt.createObject("Holder");
        SceneObject* gunObject = rt.createObject("Gun", &holder->transform());
        // The sphere is the gun's range. It has to be a trigger so that it notices targets without
        // pushing them.
        auto* sphere = gunObject->addComponent<SphereCollider>(range);
        sphere->setTrigger(true);
        auto* gun = gunObject->addComponent<Tamsel::SingleGun>();
        gun->setting = std::move(setting);
        gun->myTrigger = sphere;
        for (int i = 0; i < barrels; ++i) {
            // All barrels sit at the gun's origin; only their names tell them apart.
            SceneObject* barrel =
                rt.createObject("Barrel" + std::to_string(i), &gunObject->transform());
            SceneObject* muzzle = rt.createObject("Muzzle", &barrel->transform());
            muzzle->transform().setLocalPosition({0, 0, 0.5f});
            SceneObject* grip = rt.createObject("Grip", &barrel->transform());
            // The order is barrel, muzzle, grip. All three are transforms, so swapping two would
            // still compile.
            gun->guns.push_back({&barrel->transform(), &muzzle->transform(), &grip->transform()});
        }
        return gun;
    }
    Dummy* target(const std::string& name, const Vec3& position, int layer = kEnemyLayer) {
        SceneObject* o = rt.createObject(name);
        o->setLayer(layer);
        o->transform().setPosition(position);
        o->addComponent<SphereCollider>(0.5f);
        // Kinematic, so neither gravity nor a bullet moves the target and expected positions stay
        // exact.
        o->addComponent<RigidBody>()->setKinematic(true);
        return o->addComponent<Dummy>();
    }
    SceneObject* wall(const std::string& name, const Vec3& position, int layer) {
        SceneObject* o = rt.createObject(name);
        o->setLayer(layer);
        o->transform().setPosition(position);
        // One unit thick along x and four wide and high, so it blocks shots along the x axis. It
        // has no body and stays where it is put.
        o->addComponent<BoxCollider>(Vec3(1, 4, 4));
        return o;
    }
    static float yawOf(const Transform& t) { return t.eulerAngles().y; }

    // Comes before the runtime so that it is destroyed later and catches log output from teardown
    // too.
    ScopedLogCapture cap;
    Runtime rt;
    Tamsel::DictPool* pool = nullptr;
};

}  // namespace combat_test
