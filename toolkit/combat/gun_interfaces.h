#pragma once
#include "engine/core/math.h"
#include "engine/physics/layers.h"
#include "toolkit/combat/person_dead_type.h"

namespace engine {
class InteractionSystem;
class Renderer;
class Transform;
}  // namespace engine

// What the gun kit asks of the objects of a level. Components implement these and are found
// by interface on the objects the guns meet.
namespace Tamsel {

// Something a gun may lock on to.
class IGunLockTarget {
  public:
    virtual ~IGunLockTarget() = default;
    virtual bool Alive() = 0;
    // The point to aim at.
    virtual engine::Transform* LockTarget() = 0;
};

// Something that takes damage from bullets and blasts.
class IGunDamage {
  public:
    virtual ~IGunDamage() = default;
    virtual void Hit(float damage, const engine::Vec3& position, PersonDeadType type) = 0;
};

// Declared for bullet victims; nothing in the kit calls it.
class IBulletHit {
  public:
    virtual ~IBulletHit() = default;
    virtual void Hit(float damage, const engine::Vec3& position, PersonDeadType blood) = 0;
};

// The wearer of a weapon.
class IWeaponHolder {
  public:
    virtual ~IWeaponHolder() = default;
    virtual engine::InteractionSystem* GetInteractionSystem() = 0;
    virtual engine::Renderer* GetBody() = 0;
};

// A muzzle flash on a barrel's muzzle.
class IGunFire {
  public:
    virtual ~IGunFire() = default;
    virtual void Fire(engine::Renderer* renderer) = 0;
};

// A bullet, on the root of a bullet template.
class IBullet {
  public:
    virtual ~IBullet() = default;
    virtual void Fire(engine::LayerMask layer, engine::Transform* target, float damage,
                      float flySpeed, PersonDeadType settingDeadType) {
        (void)layer, (void)target, (void)damage, (void)flySpeed, (void)settingDeadType;
    }
};

}  // namespace Tamsel
