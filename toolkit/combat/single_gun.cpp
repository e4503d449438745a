/*
 * Runs a gun with several barrels from candidate to bullet. The trigger hooks keep a list of
 * nearby transforms; each frame dead locks are dropped, at most one candidate becomes a lock, the
 * body and barrels turn, and barrels whose countdown has run out fire. Locks, guns and the base's
 * countdowns share one index, so erasing a lock moves later targets down a barrel while the
 * countdowns stay with their barrels. Nothing locks or fires until Start has found a setting; a
 * holder is needed only for the muzzle flash.
 */
#include "toolkit/combat/single_gun.h"

#include <algorithm>

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "toolkit/core/vector_extensions.h"
#include "toolkit/core/world_extensions.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/pool/dict_pool.h"

namespace Tamsel {

namespace {

const auto kGunBody = engine::Registrar<GunBody>("GunBody")
                          .field("gun", &GunBody::gun)
                          .field("muzzle", &GunBody::muzzle)
                          .field("grip", &GunBody::grip);
const auto kRegistration =
    engine::Registrar<SingleGun>("SingleGun").base<Weapon>().field("guns", &SingleGun::guns);

// Candidates farther away than this are never locked.
constexpr float kMaxLockDistance = 100;
// The grip's kick per shot: up and back, out and home again.
constexpr engine::Vec3 kRecoil{0, 0.45f, -0.2f};
// Recoil takes the grip's position at the shot as home, so a kick must end before the same barrel
// fires again: 0.15 s fits well inside the default interval of 0.75 s.
constexpr float kRecoilTime = 0.15f;

IGunLockTarget* lockTargetOf(engine::Transform& t) {
    return t.object().getComponent<IGunLockTarget>();
}

// A destroyed target counts as dead.
bool alive(const engine::Handle<IGunLockTarget>& t) {
    IGunLockTarget* target = t.get();
    return target && target->Alive();
}

// Compares the live objects behind the handles; a target that is not in the list leaves it
// unchanged.
void removeFirst(std::vector<engine::Handle<IGunLockTarget>>& list, IGunLockTarget* target) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& h) { return h.get() == target; });
    if (it != list.end()) list.erase(it);
}

float yaw(const engine::Transform& t) {
    return t.eulerAngles().y;
}

}  // namespace

// The base runs first because it sets the ready state and sizes the countdowns that the update
// relies on.
void SingleGun::Start() {
    Weapon::Start();
    EventManager::EnemyDeath.add([this](engine::Transform* enemy) { EnemyDeath(enemy); }, this);
}

// ---------------------------------------------------------------- targets

void SingleGun::onTriggerStay(engine::Collider& other) {
    if (!ready() || !TamselExtensions::CompareLayer(setting->layer, other)) return;
    engine::Transform* t = &other.transform();
    // The hook repeats while a collider stays inside, so without this search one enemy would be
    // added again on every call.
    bool known = std::find(lockTargets.begin(), lockTargets.end(), t) != lockTargets.end();
    IGunLockTarget* target = lockTargetOf(*t);
    // An object without a lock target component is still listed, but PutTarget passes over it; one
    // that has the component must be alive to enter.
    if (!known && (!target || target->Alive())) lockTargets.emplace_back(t);
    CheckTarget();
}

void SingleGun::onTriggerExit(engine::Collider& other) {
    if (!ready() || !TamselExtensions::CompareLayer(setting->layer, other)) return;
    engine::Transform* t = &other.transform();
    std::erase(lockTargets, engine::Handle<engine::Transform>(t));
    CheckTarget();
    if (IGunLockTarget* target = lockTargetOf(*t)) removeFirst(lockTarget, target);
}

// Needs no ready() check, since both lists stay empty without a setting. The candidate is found
// only if the event passes the same transform whose collider entered the trigger.
void SingleGun::EnemyDeath(engine::Transform* enemy) {
    if (!enemy) return;
    std::erase(lockTargets, engine::Handle<engine::Transform>(enemy));
    if (IGunLockTarget* target = lockTargetOf(*enemy)) removeFirst(lockTarget, target);
}

void SingleGun::CheckTarget() {
    std::erase_if(lockTarget, [](const auto& t) { return !alive(t); });
}

// Adds at most one lock per call, so a count of 3 takes three frames to fill. With a single enemy
// in range, those three locks all hold that enemy.
void SingleGun::PutTarget() {
    if (static_cast<int>(lockTarget.size()) >= setting->lockTargetCount) return;
    // The last candidate that qualifies wins; a target already locked may be locked again.
    IGunLockTarget* chosen = nullptr;
    engine::Vec3 here = transform().position();
    for (const auto& candidate : lockTargets) {
        engine::Transform* t = candidate.get();
        if (!t) continue;
        IGunLockTarget* target = lockTargetOf(*t);
        if (target && target->Alive() && glm::distance(t->position(), here) < kMaxLockDistance) {
            chosen = target;
        }
    }
    if (chosen) lockTarget.emplace_back(chosen);
}

// ---------------------------------------------------------------- every frame

void SingleGun::onUpdate() {
    // Guards the setting pointer, which PutTarget, RestBody and the firing loop read without
    // checking.
    if (!ready()) return;
    CheckTarget();
    PutTarget();
    float dt = time().deltaTime;
    if (lockTarget.empty()) {
        RestBody(dt);
        return;
    }
    // Comes before the barrels: the body is the weapon's parent, so turning it also moves the
    // pivot that TurnBarrel swings around.
    Aim();
    // Attack may drop its target, which shifts the ones after it down a barrel.
    for (size_t i = 0; i < lockTarget.size(); ++i) {
        // Stops instead of skipping, because once one index is out of range the later ones are
        // too.
        if (!barrelExists(i)) break;
        IGunLockTarget* target = lockTarget[i].get();
        engine::Transform* aim = target ? target->LockTarget() : nullptr;
        if (aim) TurnBarrel(guns[i], aim->position());
        // Runs down only while the barrel has a target. The overshoot is not carried over: with an
        // interval of 0.75 and frames of 0.1 s, the eighth frame reaches -0.05 and fires, so shots
        // come every 0.8 s.
        interval[i] -= dt;
        if (interval[i] <= 0) {
            // Reset before Attack, so a barrel whose attack returns early still waits a full
            // interval.
            interval[i] = setting->interval;
            Attack(static_cast<int>(i));
        }
    }
}

void SingleGun::RestBody(float dt) {
    if (engine::Transform* body = lookBody.get()) {
        // The clamp keeps a long frame from turning past rest: a rotateSmooth of 10 gives 0.2 at
        // 0.02 s and reaches 1, a full turn back, from 0.1 s on.
        float t = std::clamp(setting->rotateSmooth * dt, 0.0f, 1.0f);
        body->setLocalRotation(glm::slerp(body->localRotation(), engine::identityQuat(), t));
    }
    engine::Vec3 here = transform().position();
    // Read after the body has turned, since that turn changes the weapon's own yaw.
    float weaponYaw = yaw(transform());
    for (GunBody& g : guns) {
        if (engine::Transform* gun = g.gun.get()) {
            // Barrels realign in one step, unlike the body: a gun at yaw 30 under a weapon at 50
            // swings by 20.
            gun->rotateAround(here, engine::kUp, weaponYaw - yaw(*gun));
        }
    }
}

// Expects at least one lock, which onUpdate ensures. With two or more, the body faces a point
// between the first two; further locks do not influence it.
void SingleGun::Aim() {
    engine::Transform* body = lookBody.get();
    if (!body) return;
    auto aimOf = [](const engine::Handle<IGunLockTarget>& h) -> engine::Transform* {
        IGunLockTarget* t = h.get();
        return t ? t->LockTarget() : nullptr;
    };
    engine::Transform* first = aimOf(lockTarget[0]);
    if (!first) return;
    engine::Vec3 aim = first->position();
    if (lockTarget.size() > 1) {
        if (engine::Transform* second = aimOf(lockTarget[1])) {
            aim = TamselExtensions::GetBetweenPoint(aim, second->position(), 0.5f);
        }
    }
    // Level with the weapon: the body turns about the vertical only.
    body->lookAt(engine::Vec3(aim.x, transform().position().y, aim.z), engine::kUp);
}

void SingleGun::TurnBarrel(GunBody& barrel, const engine::Vec3& target) {
    engine::Transform* gun = barrel.gun.get();
    if (!gun) return;
    // Read the yaw the barrel would have looking at the target, then swing it there around
    // the weapon, so it stays in its place on the gun.
    float oldYaw = yaw(*gun);
    engine::Quat saved = gun->rotation();
    gun->lookAt(target, engine::kUp);
    float newYaw = yaw(*gun);
    // The lookAt was only a measurement. Left in place, it would keep the target's pitch and the
    // swing below would add the yaw a second time.
    gun->setRotation(saved);
    gun->rotateAround(transform().position(), engine::kUp, newYaw - oldYaw);
}

bool SingleGun::barrelExists(size_t i) {
    if (i < guns.size() && i < interval.size()) return true;
    if (!reportedMissingBarrel_) {
        reportedMissingBarrel_ = true;
        engine::Log::error(object().name() + ": lockTargetCount " +
                           std::to_string(setting->lockTargetCount) +
                           " needs as many guns, it has " + std::to_string(guns.size()));
    }
    return false;
}

// ---------------------------------------------------------------- firing

void SingleGun::Attack(int id) {
    // A copy of the handle, not a reference, because removeFirst may erase the list entry while
    // the target is still in use.
    engine::Handle<IGunLockTarget> target = lockTarget[static_cast<size_t>(id)];
    if (!target) return;
    if (!target->Alive()) {
        removeFirst(lockTarget, target.get());
        return;
    }
    DictPool* pool = DictPool::Require("SingleGun");
    if (!pool) return;
    engine::SceneObject* bullet = pool->Create(setting->bullet, nullptr, false, true);
    if (!bullet) return;
    // Kept inactive while it is moved to the muzzle, or to the weapon itself if the barrel has
    // none. This method does not switch it back on.
    bullet->setActive(false);
    GunBody& barrel = guns[static_cast<size_t>(id)];
    engine::Transform* muzzle = barrel.muzzle.get();
    engine::Transform& from = muzzle ? *muzzle : transform();
    bullet->transform().setPositionAndRotation(from.position(), from.rotation());

    if (engine::Transform* grip = barrel.grip.get()) Recoil(*grip);
    PlayAudio();
    if (auto* b = bullet->getComponent<IBullet>()) {
        b->Fire(setting->layer, target->LockTarget(), setting->attack, setting->bulletSpeed,
                setting->deadType);
    }
    IWeaponHolder* wearer = holder.get();
    IGunFire* flash = muzzle ? muzzle->object().getComponent<IGunFire>() : nullptr;
    if (wearer && flash) flash->Fire(wearer->GetBody());
}

void SingleGun::Recoil(engine::Transform& grip) {
    engine::killTweens(grip);
    engine::Vec3 rest = grip.localPosition();
    engine::Handle<engine::Transform> h(&grip);
    engine::tweenLocalPosition(grip, rest + kRecoil, kRecoilTime)
        .setEase(engine::Ease::InCubic)
        .onComplete([h, rest] {
            // The tween only covers the way out; the return is a jump. The handle makes it do
            // nothing if the grip was destroyed meanwhile.
            if (h) h->setLocalPosition(rest);
        });
}

}  // namespace Tamsel
