#pragma once
#include <vector>

#include "engine/particles/particle_system.h"
#include "toolkit/combat/gun_interfaces.h"

namespace Tamsel {

// A one-particle bullet: the particle flies along the system's own direction and damages
// what it hits, always as Blood.
class BulletParticleSystem : public engine::Component,
                             public IBullet,
                             public engine::ParticleCollisionListener {
  public:
    engine::Handle<engine::ParticleSystem> particleSystem;
    std::vector<engine::ParticleCollisionEvent> collisionEvents;
    float damage = 0;

    // Target, mask and kind are not used: the system's own collision settings decide.
    void Fire(engine::LayerMask layer, engine::Transform* target, float attack, float flySpeed,
              PersonDeadType settingDeadType) override;

    void onParticleCollision(engine::SceneObject& other) override;
};

}  // namespace Tamsel
