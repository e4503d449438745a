/*
 * Fires a bullet as a single emitted particle and turns its collision with an object into damage;
 * Fire stores the damage that the later collision callback passes on.
 */
#include "toolkit/combat/bullet_particle_system.h"

#include "engine/assets/registrar.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<BulletParticleSystem>("BulletParticleSystem")
                               .field("particleSystem", &BulletParticleSystem::particleSystem);
}  // namespace

void BulletParticleSystem::Fire(engine::LayerMask, engine::Transform*, float attack, float flySpeed,
                                PersonDeadType) {
    object().setActive(true);
    damage = attack;
    engine::ParticleSystem* ps = particleSystem.get();
    if (!ps) return;
    // Set before emit, since a particle takes its start speed when it is born.
    ps->main.startSpeed.setConstant(flySpeed);
    ps->emit(1);
    collisionEvents.clear();
    ps->play();
}

void BulletParticleSystem::onParticleCollision(engine::SceneObject& other) {
    engine::ParticleSystem* ps = particleSystem.get();
    if (!ps) return;
    ps->getCollisionEvents(other, collisionEvents);
    auto* victim = other.getComponent<IGunDamage>();
    // Only the first contact point is used, so one callback deals damage at most once.
    if (victim && !collisionEvents.empty()) {
        victim->Hit(damage, collisionEvents.front().intersection, PersonDeadType::Blood);
    }
}

}  // namespace Tamsel
