/*
 * Switches a rigged character between animation and physics: creation gathers the bodies and their
 * colliders, then calls SetRog(false), so the character starts animated with kinematic bodies.
 * SetRog can be called again later in either direction.
 */
#include "toolkit/combat/rogdoll_toggle.h"

#include "engine/assets/registrar.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<RogdollToggle>("RogdollToggle");
}  // namespace

void RogdollToggle::onCreate() {
    _rigs.clear();
    _colliders.clear();
    for (engine::RigidBody* b : object().getComponentsInChildren<engine::RigidBody>()) {
        _rigs.emplace_back(b);
        // Added even when the body has no collider, which keeps both lists index-aligned; SetRog
        // skips the empty entries.
        _colliders.emplace_back(b->getComponent<engine::Collider>());
    }
    _ani = getComponent<engine::Animator>();
    SetRog(false);
}

void RogdollToggle::SetRog(bool val) {
    _toggle = val;
    if (engine::Animator* a = _ani.get()) a->setEnabled(!val);
    for (auto& h : _rigs) {
        if (engine::RigidBody* b = h.get()) {
            b->setKinematic(!val);
            b->setUseGravity(val);
        }
    }
    for (auto& h : _colliders) {
        if (engine::Collider* c = h.get()) c->setEnabled(val);
    }
    // Last, so that a root carrying one of the bodies keeps its collider in the animated mode.
    if (engine::Collider* own = getComponent<engine::Collider>()) own->setEnabled(!val);
}

}  // namespace Tamsel
