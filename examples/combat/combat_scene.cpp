/*
 * Assembles the combat demo in the active scene. The assets are loaded first, then come the stage,
 * the pool, the effects manager, the holder with its gun, and the spawner that sends figures in.
 * The parts find each other through the object tree at run time: the holder looks for a weapon
 * below it, and the muzzle's flash and particle system sit on one object. The spawner only needs
 * the layer its figures go on.
 */
#include "examples/combat/combat_scene.h"

#include "engine/anim/ik/full_body_ik.h"
#include "engine/anim/ik/interaction_object.h"
#include "engine/anim/ik/interaction_system.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/limb_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "examples/combat/showcase_holder.h"
#include "examples/combat/showcase_spawner.h"
#include "toolkit/combat/particle_system_manager.h"
#include "toolkit/combat/single_gun.h"
#include "toolkit/pool/dict_pool.h"

namespace Tamsel {

namespace {

using engine::Color;
using engine::PrimitiveType;
using engine::Vec3;

// Passed to the spawner, which puts the root of each figure it builds on this layer.
constexpr int kEnemyLayer = 8;
// Radius of the gun's trigger sphere. Figures appear 15 units from the spawner by default and stop
// 3 units from it, so they start outside the sphere and walk into it.
constexpr float kGunRange = 10;

// Each call makes a new material, so parts that should share one must be given the same reference,
// as the gun's parts are with `steel`.
engine::MaterialRef material(const char* name, Color color,
                             engine::ShaderKind shader = engine::ShaderKind::Lit) {
    return std::make_shared<engine::Material>(name, shader, color);
}

// A child that only shows a primitive, so its scale leaves the parent's colliders alone.
engine::SceneObject* look(engine::Runtime& rt, engine::Transform& parent, const char* name,
                          PrimitiveType shape, const Vec3& at, const Vec3& size,
                          engine::MaterialRef m) {
    engine::SceneObject* o = rt.createObject(name, &parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalScale(size);
    engine::addPrimitiveRenderer(*o, shape, std::move(m));
    return o;
}

void buildStage(engine::Runtime& rt) {
    engine::SceneObject* camera = rt.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({4, 8, 11});
    camera->transform().lookAt(Vec3(0, 0.8f, 0));
    camera->addComponent<engine::Camera>();
    camera->addComponent<engine::AudioListener>();

    engine::SceneObject* sun = rt.createObject("Sun");
    sun->transform().setEulerAngles({50, -30, 0});
    sun->addComponent<engine::Light>();

    engine::SceneObject* floor = rt.createObject("Floor");
    // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height the figures
    // are built on. The visible ground below uses the same centre and size, so what is seen
    // matches what is collided with.
    floor->addComponent<engine::BoxCollider>(Vec3(40, 1, 40), Vec3(0, -0.5f, 0));
    look(rt, floor->transform(), "Ground", PrimitiveType::Box, {0, -0.5f, 0}, {40, 1, 40},
         material("Ground", {0.42f, 0.5f, 0.38f, 1}));
}

// Hand grips the holder's IK reaches for: an interaction object with a target per hand.
void grip(engine::Runtime& rt, engine::Transform& gun, const char* name, const Vec3& at,
          engine::FullBodyEffector hand) {
    engine::SceneObject* o = rt.createObject(name, &gun);
    o->transform().setLocalPosition(at);
    o->addComponent<engine::InteractionObject>();
    o->addComponent<engine::InteractionTarget>()->effector = hand;
}

// The stock, the barrel and both hand grips hang from the gun object, while the muzzle and the
// recoil part hang from the barrel and so follow it when it turns. The gun object itself is never
// scaled, which keeps the trigger radius at kGunRange. The SingleGun component is added once all
// these parts exist.
SingleGun* buildGun(engine::Runtime& rt, engine::Transform& holder,
                    std::shared_ptr<const PlayerWeaponSetting> setting) {
    auto steel = material("Gun", {0.2f, 0.22f, 0.26f, 1});
    engine::SceneObject* gunObject = rt.createObject("Gun", &holder);
    gunObject->transform().setLocalPosition({0, 1.2f, 0.45f});
    gunObject->addComponent<engine::SphereCollider>(kGunRange);
    look(rt, gunObject->transform(), "Stock", PrimitiveType::Box, {0, 0, -0.1f},
         {0.22f, 0.2f, 0.5f}, steel);

    engine::SceneObject* barrel = rt.createObject("Barrel", &gunObject->transform());
    barrel->transform().setLocalPosition({0, 0.04f, 0.15f});
    // Turned 90 degrees about X so that the cylinder's long axis, its Y, lies along the barrel's
    // Z.
    look(rt, barrel->transform(), "Tube", PrimitiveType::Cylinder, {0, 0, 0.3f}, {0.1f, 0.3f, 0.1f},
         steel)
        ->transform()
        .setLocalEulerAngles({90, 0, 0});
    engine::SceneObject* muzzle = rt.createObject("Muzzle", &barrel->transform());
    muzzle->transform().setLocalPosition({0, 0, 0.65f});
    auto* sparks = muzzle->addComponent<engine::ParticleSystem>();
    // The system emits nothing by itself: it does not loop, does not start on awake and has a rate
    // of 0. Its sparks come from the emit call in ShowcaseMuzzleFlash::Fire. World space leaves
    // sparks already in flight where they are when the barrel turns.
    sparks->main = {.duration = 0.1f,
                    .loop = false,
                    .playOnAwake = false,
                    .startLifetime = {0.08f, 0.15f},
                    .startSpeed = {3, 6},
                    .startSize = {0.06f, 0.14f},
                    .startColor = {1, 0.85f, 0.4f, 1},
                    .simulationSpace = engine::ParticleSimulationSpace::World};
    sparks->emission.rateOverTime = 0;
    sparks->shape = {engine::ParticleShapeKind::Cone, 20, 0.03f};
    muzzle->addComponent<engine::ParticleRenderer>();
    muzzle->addComponent<ShowcaseMuzzleFlash>();
    engine::SceneObject* recoil = rt.createObject("Grip", &barrel->transform());
    recoil->transform().setLocalPosition({0, -0.12f, -0.15f});
    look(rt, recoil->transform(), "Handle", PrimitiveType::Box, Vec3(0), {0.08f, 0.18f, 0.1f},
         steel);

    grip(rt, gunObject->transform(), "leftHandTarget", {-0.1f, -0.02f, 0.2f},
         engine::FullBodyEffector::LeftHand);
    grip(rt, gunObject->transform(), "rightHandTarget", {0.08f, -0.12f, -0.15f},
         engine::FullBodyEffector::RightHand);

    auto* gun = gunObject->addComponent<SingleGun>();
    gun->setting = std::move(setting);
    // One entry per barrel, in the order barrel, muzzle, recoil part.
    gun->guns.push_back({&barrel->transform(), &muzzle->transform(), &recoil->transform()});
    std::string error;
    // A missing sound is not fatal: the gun is still built with an empty clip list, and the reason
    // is logged as a warning.
    if (auto shot = rt.system<engine::AudioSystem>().loadClip("sounds/shot.wav", error)) {
        gun->audioClips.push_back(std::move(shot));
    } else {
        engine::Log::warning("Combat showcase: the gun stays silent: " + error);
    }
    gun->AudioVolume = 0.5f;
    gun->SetDefault();  // the trigger sphere and the two grips, as the editor would
    return gun;
}

// The gun has to be a descendant of the holder, because ShowcaseHolder::onStart searches its
// children for a weapon to wear. The interaction system has to be on the holder object itself,
// since GetInteractionSystem looks only there.
void buildHolder(engine::Runtime& rt, std::shared_ptr<const PlayerWeaponSetting> setting) {
    engine::SceneObject* holder = rt.createObject("Holder");
    engine::buildHumanoidSkeleton(rt, holder->transform());
    holder->addComponent<engine::LimbRenderer>()->setMaterial(
        material("Holder", {0.25f, 0.45f, 0.85f, 1}));
    holder->addComponent<engine::FullBodyIk>();
    holder->addComponent<engine::InteractionSystem>();
    buildGun(rt, holder->transform(), std::move(setting));
    holder->addComponent<ShowcaseHolder>();
}

}  // namespace

// Loading and checking come before the first object is created, so a false return leaves the scene
// as it was.
bool buildCombatScene(engine::Runtime& rt) {
    auto& assets = rt.system<engine::Assets>();
    auto setting = assets.load<PlayerWeaponSetting>("settings/combat/showcase_gun.json");
    auto blood = assets.loadTemplate("templates/combat/blood_burst.json");
    // The order of the tests matters: the bullet is read only once the setting is known to be
    // there.
    if (!setting || !setting->bullet || !blood) {
        engine::Log::error("Combat showcase: its gun setting, bullet or death effect is missing");
        return false;
    }

    buildStage(rt);
    rt.createObject("DictPool")->addComponent<DictPool>();
    // ShowcaseTarget::Die uses the manager's instance without checking it, so the manager must
    // exist before a figure can die. The entry ties the blood template to the Blood death type;
    // Die asks for the type carried by the killing hit.
    auto* effects = rt.createObject("ParticleSystemManager")->addComponent<ParticleSystemManager>();
    effects->PSPersonDeadItems.push_back({PersonDeadType::Blood, blood, true, 10});
    buildHolder(rt, setting);
    auto* spawner = rt.createObject("Spawner")->addComponent<ShowcaseSpawner>();
    spawner->layer = kEnemyLayer;
    return true;
}

}  // namespace Tamsel
