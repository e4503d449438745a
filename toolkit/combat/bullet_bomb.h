#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/particles/trail_renderer.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_system.h"
#include "toolkit/combat/gun_interfaces.h"
#include "toolkit/pool/easy_pool.h"

namespace Tamsel {

// A physics bomb: flies at its target, explodes on touching a collider of its layers and
// damages what enters the blast for a moment, then goes back to the keyed pool. One that
// hits nothing goes back after deadTime.
class BulletBomb : public engine::Component, public IBullet, public IEasyPool {
  public:
    engine::Handle<engine::TrailRenderer> trail;
    float deadTime = 2;  // lifetime in seconds, in flight and after the blast
    engine::Handle<engine::Renderer> renderer;
    engine::Handle<engine::RigidBody> rig;
    // The body while flying, the blast while exploding.
    engine::Handle<engine::SphereCollider> sphere;
    // The explosion effect, a child.
    engine::Handle<engine::SceneObject> bombPS;
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;
    float audioVolume = 0.3f;
    bool bombing = false;
    engine::LayerMask layer = 0;
    engine::Handle<engine::Transform> lockTarget;
    float speed = 0;
    float attack = 0;
    PersonDeadType type = PersonDeadType::None;
    engine::Vec3 direction{0};
    engine::TweenHandle cache;  // the pending lifetime return

    void Fire(engine::LayerMask mask, engine::Transform* target, float damage, float flySpeed,
              PersonDeadType deadType) override;
    void Bomb();
    // One of the blast sounds at a position.
    void PlayAudio(const engine::Vec3& position);

    void OnObjectUsing() override {}
    void OnObjectRecycle() override;

    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

  private:
    void ReturnToPool();
};

}  // namespace Tamsel
