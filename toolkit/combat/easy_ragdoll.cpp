/*
 * Flips a character between animation and physics by giving the bones and the root opposite
 * settings. GetMuscle collects the references, ChangeState records a mode, and UpdateRagdoll
 * passes it to apply, which writes all the settings again. Writing the state field directly
 * therefore shows only at the next UpdateRagdoll.
 */
#include "toolkit/combat/easy_ragdoll.h"

#include "engine/assets/registrar.h"

namespace Tamsel {

namespace {

const engine::EnumRegistrar<EasyRagdollType> kTypes("EasyRagdollType",
                                                    {{"Alive", EasyRagdollType::Alive},
                                                     {"Dead", EasyRagdollType::Dead}});
const auto kRegistration = engine::Registrar<EasyRagdoll>("EasyRagdoll")
                               .field("state", &EasyRagdoll::state)
                               .field("ani", &EasyRagdoll::ani)
                               .field("muscles", &EasyRagdoll::muscles)
                               .field("muscleColliders", &EasyRagdoll::muscleColliders)
                               .field("myBody", &EasyRagdoll::myBody)
                               .field("myCollider", &EasyRagdoll::myCollider);

// One mode for the bones and the opposite for the root.
void apply(EasyRagdoll& r, bool ragdoll) {
    for (auto& h : r.muscles) {
        if (engine::RigidBody* b = h.get()) {
            b->setUseGravity(ragdoll);
            b->setKinematic(!ragdoll);
        }
    }
    for (auto& h : r.muscleColliders) {
        if (engine::Collider* c = h.get()) c->setEnabled(ragdoll);
    }
    // The root takes the reverse: in ragdoll mode it is kinematic, without gravity and with its
    // collider off, so it does not fall or collide along with the bones.
    if (engine::RigidBody* b = r.myBody.get()) {
        b->setUseGravity(!ragdoll);
        b->setKinematic(ragdoll);
    }
    if (engine::Collider* c = r.myCollider.get()) c->setEnabled(!ragdoll);
    // A running animator would keep writing bone poses over the simulated ones.
    if (engine::Animator* a = r.ani.get()) a->setEnabled(!ragdoll);
}

}  // namespace

void EasyRagdoll::ChangeState(EasyRagdollType value) {
    state = value;
    UpdateRagdoll();
}

void EasyRagdoll::UpdateRagdoll() {
    switch (state) {
        case EasyRagdollType::Dead:
            apply(*this, true);
            return;
        case EasyRagdollType::Alive:
            apply(*this, false);
            return;
    }
}

void EasyRagdoll::GetMuscle() {
    // The root's own parts come first, because the loops below compare against them to keep them
    // out of the bone lists.
    ani = getComponent<engine::Animator>();
    myBody = getComponent<engine::RigidBody>();
    myCollider = getComponent<engine::Collider>();
    muscles.clear();
    for (engine::RigidBody* b : object().getComponentsInChildren<engine::RigidBody>()) {
        if (b != myBody.get()) muscles.emplace_back(b);
    }
    muscleColliders.clear();
    // A second collider on the root is not myCollider, so it counts as a bone and is off while
    // Alive.
    for (engine::Collider* c : object().getComponentsInChildren<engine::Collider>()) {
        if (c != myCollider.get()) muscleColliders.emplace_back(c);
    }
}

}  // namespace Tamsel
