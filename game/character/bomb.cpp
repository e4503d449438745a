/*
 * Switches a bomb between held and loose by toggling its rigid body and collider; ThrowOut
 * reverses what Hold set.
 */
#include "game/character/bomb.h"

#include "engine/assets/registrar.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace {
const auto kRegistration = engine::Registrar<Bomb>("Bomb");
}  // namespace

void Bomb::Hold() {
    if (auto* rb = getComponent<engine::RigidBody>()) {
        rb->setKinematic(true);
        rb->setUseGravity(false);
    }
    if (auto* c = getComponent<engine::Collider>()) c->setEnabled(false);
}

void Bomb::ThrowOut() {
    if (auto* c = getComponent<engine::Collider>()) c->setEnabled(true);
    auto* rb = getComponent<engine::RigidBody>();
    // A bomb may have been held without a rigid body, so one is added here to let it move freely.
    if (!rb) rb = object().addComponent<engine::RigidBody>();
    rb->setKinematic(false);
    rb->setUseGravity(true);
    rb->wakeUp();
}
