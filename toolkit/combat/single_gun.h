#pragma once
#include <vector>

#include "toolkit/combat/gun_body.h"
#include "toolkit/combat/weapon.h"

namespace Tamsel {

// The auto-aiming gun: gathers targets entering its trigger sphere, locks up to the
// setting's count of them (barrel i serves locked target i), turns the holder's body and
// its barrels toward them and fires a pooled bullet per barrel at the setting's interval.
class SingleGun : public Weapon {
  public:
    std::vector<GunBody> guns;
    // Candidates inside the trigger sphere, in arrival order.
    std::vector<engine::Handle<engine::Transform>> lockTargets;
    // Locked targets; index i is served by barrel i.
    std::vector<engine::Handle<IGunLockTarget>> lockTarget;

    // Listens to the global enemy-death event: the dying enemy is dropped at once.
    void EnemyDeath(engine::Transform* enemy);

    void onUpdate() override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

  protected:
    void Start() override;

  private:
    void CheckTarget();
    void PutTarget();
    void RestBody(float dt);
    void Aim();
    void TurnBarrel(GunBody& barrel, const engine::Vec3& target);
    void Attack(int id);
    void Recoil(engine::Transform& grip);
    bool barrelExists(size_t i);

    bool reportedMissingBarrel_ = false;
};

}  // namespace Tamsel
