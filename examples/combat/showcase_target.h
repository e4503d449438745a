#pragma once
#include "engine/core/runtime.h"
#include "toolkit/combat/gun_interfaces.h"

namespace Tamsel {

// A showcase enemy: a stick figure that walks toward `goal`, takes hits until its health is
// gone, then falls as a ragdoll with a death effect and is cleared away a while later.
class ShowcaseTarget : public engine::Component, public IGunLockTarget, public IGunDamage {
  public:
    float health = 2;
    float walkSpeed = 1.5f;
    float stopDistance = 3;
    engine::Vec3 goal{0};
    float corpseTime = 5;  // seconds a corpse lies before it goes
    engine::Handle<engine::Transform> chest;

    bool Alive() override { return alive_; }
    engine::Transform* LockTarget() override;
    void Hit(float damage, const engine::Vec3& position, PersonDeadType type) override;

    void onUpdate() override;

  private:
    void Die(const engine::Vec3& from, PersonDeadType type);
    bool alive_ = true;
};

// Builds a target at a place on the floor: a kinematic capsule root on `layer` with a
// jointed body, head, arms and legs beneath it, switched by a RogdollToggle.
ShowcaseTarget* buildShowcaseTarget(engine::Runtime& rt, const engine::Vec3& position, int layer);

}  // namespace Tamsel
