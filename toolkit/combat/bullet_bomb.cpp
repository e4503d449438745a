/*
 * Carries a bomb through flight, blast and reuse, with the bombing flag telling the phases apart.
 * Fire launches it with one impulse and starts a lifetime timer; the first collision on a matching
 * layer cancels that timer and calls Bomb, which turns the solid sphere into a large trigger.
 * While bombing is set, colliders entering that trigger can take damage. A second timer hands the
 * object to the pool, and OnObjectRecycle restores what the blast changed.
 */
#include "toolkit/combat/bullet_bomb.h"

#include "engine/assets/registrar.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "toolkit/core/common_tamsel.h"
#include "toolkit/core/world_extensions.h"
#include "toolkit/pool/dict_pool.h"

namespace Tamsel {

namespace {

constexpr float kBlastRadius = 7;
constexpr float kBlastTime = 0.35f;  // how long the blast sphere damages
constexpr float kBodyRadius = 0.7f;

const auto kRegistration = engine::Registrar<BulletBomb>("BulletBomb")
                               .field("trail", &BulletBomb::trail)
                               .field("deadTime", &BulletBomb::deadTime)
                               .field("renderer", &BulletBomb::renderer)
                               .field("rig", &BulletBomb::rig)
                               .field("sphere", &BulletBomb::sphere)
                               .field("bombPS", &BulletBomb::bombPS)
                               .field("audioClips", &BulletBomb::audioClips)
                               .field("audioVolume", &BulletBomb::audioVolume);

}  // namespace

void BulletBomb::Fire(engine::LayerMask mask, engine::Transform* target, float damage,
                      float flySpeed, PersonDeadType deadType) {
    if (auto* t = trail.get()) t->clear();
    lockTarget = target;
    speed = flySpeed;
    attack = damage;
    type = deadType;
    layer = mask;

    // Without a target the bomb flies straight on, the way its muzzle pointed it.
    engine::Vec3 here = transform().position();
    engine::Vec3 to = target ? target->position() : here + transform().forward();
    engine::Vec3 d = to - here;
    float length = glm::length(d);
    // A target at the bomb's own position gives no direction; the zero vector avoids dividing by
    // zero, and the bomb then gets no impulse.
    direction = length > 0.00001f ? d / length : engine::Vec3(0);

    object().setActive(true);
    if (target) transform().lookAt(target->position(), engine::kUp);
    if (auto* body = rig.get()) {
        TamselExtensions::Freeze(*body, true);
        body->addForce(direction * speed, engine::ForceMode::Impulse);
    }
    // The handle turns empty when the bomb is destroyed, so a late timer does nothing.
    engine::Handle<BulletBomb> self(this);
    cache = CommonTamsel::Invoke(deadTime, [self] {
        if (self) self->ReturnToPool();
    });
}

void BulletBomb::onCollisionEnter(const engine::Collision& collision) {
    // Already exploding: the blast is a trigger, and one bomb explodes once.
    if (bombing || !TamselExtensions::CompareLayer(layer, collision)) return;
    Bomb();
}

void BulletBomb::Bomb() {
    // Otherwise the flight timer could end the blast early: with deadTime 2 and a hit after 1.9
    // seconds, the bomb would leave 0.1 seconds into its explosion.
    cache.kill();
    bombing = true;
    if (auto* body = rig.get()) {
        TamselExtensions::Freeze(*body, true);
        body->setKinematic(true);
    }
    if (auto* blast = sphere.get()) {
        blast->setTrigger(true);
        blast->setRadius(kBlastRadius);
    }
    if (auto* effect = bombPS.get()) effect->setActive(true);
    if (auto* r = renderer.get()) r->setEnabled(false);
    PlayAudio(transform().position());

    engine::Handle<engine::SphereCollider> blast(sphere);
    // Ends the damage while the object stays for its effect. deadTime has to be longer than
    // kBlastTime, or this timer could switch off the sphere after a recycle has enabled it.
    CommonTamsel::Invoke(kBlastTime, [blast] {
        if (blast) blast->setEnabled(false);
    });
    engine::Handle<BulletBomb> self(this);
    CommonTamsel::Invoke(deadTime, [self] {
        if (self) self->ReturnToPool();
    });
}

void BulletBomb::onTriggerEnter(engine::Collider& other) {
    if (!bombing || !TamselExtensions::CompareLayer(layer, other)) return;
    // Each matching collider that enters brings one hit at full attack, whatever its distance from
    // the centre.
    if (auto* victim = other.object().getComponent<IGunDamage>()) {
        victim->Hit(attack, other.closestPoint(transform().position()), type);
    }
}

void BulletBomb::PlayAudio(const engine::Vec3& position) {
    if (audioClips.empty()) return;
    const auto& clip = audioClips[static_cast<size_t>(
        engine::Random::range(0, static_cast<int>(audioClips.size())))];
    runtime().system<engine::AudioSystem>().playClipAtPoint(clip, position, audioVolume);
}

void BulletBomb::ReturnToPool() {
    if (DictPool* pool = DictPool::Require("BulletBomb")) pool->Destroy(&object(), false, false);
}

// Makes the sphere solid and small again, since onCollisionEnter needs a solid collider to start
// the next blast; layer and direction keep their old values until Fire overwrites them.
void BulletBomb::OnObjectRecycle() {
    lockTarget = nullptr;
    speed = 0;
    attack = 0;
    if (auto* r = renderer.get()) r->setEnabled(true);
    if (auto* body = rig.get()) body->setKinematic(false);
    if (auto* s = sphere.get()) {
        s->setEnabled(true);
        s->setTrigger(false);
        s->setRadius(kBodyRadius);
    }
    bombing = false;
    if (auto* effect = bombPS.get()) effect->setActive(false);
}

}  // namespace Tamsel
