#include "game/character/body_hit.h"

#include "engine/anim/puppet/puppet.h"
#include "engine/assets/registrar.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "game/character/character_rig.h"
#include "game/character/player_body.h"

namespace {
const auto kRegistration = engine::Registrar<BodyHit>("BodyHit")
                               .field("myBody", &BodyHit::myBody)
                               .field("capCld", &BodyHit::capCld);

constexpr float kTriggerRadius = 0.2f;
}  // namespace

engine::Transform& BodyHit::Character() {
    engine::Transform* t = &transform();
    for (int up = 0; up < 2 && t->parent(); ++up) t = t->parent();
    return *t;
}

void BodyHit::EditorCheck() {
    if (!myBody) myBody = Character().object().getComponentInChildren<PlayerBody>(true);
    if (!capCld) {
        // The muscle's own shape stays solid; the trigger is a capsule of its own, on an
        // object of its own riding on the hips, so that it can have the trigger's layer.
        for (auto* c : object().getComponentsInChildren<engine::CapsuleCollider>(true)) {
            if (c->isTrigger() && &c->object() != &object()) capCld = c;
        }
    }
    if (!capCld) {
        engine::SceneObject* o = runtime().createObject("HipTrigger", &transform());
        o->setLayer(CharacterRig::kHipTriggerLayer);
        capCld = o->addComponent<engine::CapsuleCollider>();
    }
    capCld->setTrigger(true);
    capCld->setRadius(kTriggerRadius);
}

void BodyHit::IgnoreOwnColliders() {
    engine::CapsuleCollider* trigger = capCld.get();
    if (!trigger) return;
    auto& physics = runtime().system<engine::PhysicsWorld>();
    for (engine::Collider* c :
         Character().object().getComponentsInChildren<engine::Collider>(true)) {
        if (c != trigger) physics.ignoreCollision(*trigger, *c);
    }
}

void BodyHit::onTriggerEnter(engine::Collider& other) {
    PlayerBody* catcher = myBody.get();
    if (!catcher || catcher->Catching) return;
    if (other.transform().isChildOf(&Character())) return;
    engine::Puppet* puppet = other.object().getComponentInParent<engine::Puppet>();
    engine::Transform* parent = puppet ? puppet->transform().parent() : nullptr;
    if (!parent) return;
    // CatchBody refuses unless the target is dead and the catcher alive and free.
    catcher->CatchBody(parent->object().getComponentInChildren<PlayerBody>());
}
