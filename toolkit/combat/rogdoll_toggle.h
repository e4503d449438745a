#pragma once
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace Tamsel {

// A bool switch between the animated mode (false) and the ragdoll mode (true) of a rigged
// character, over every body found below the root when the component is created.
class RogdollToggle : public engine::Component {
  public:
    bool _toggle = false;
    engine::Handle<engine::Animator> _ani;
    // The active bodies of the root and its descendants, root first.
    std::vector<engine::Handle<engine::RigidBody>> _rigs;
    // For each body, the collider on its object, or nothing.
    std::vector<engine::Handle<engine::Collider>> _colliders;

    bool Toggle() const { return _toggle; }
    void Toggle(bool value) { SetRog(value); }
    void SetRog(bool val);

    void onCreate() override;
};

}  // namespace Tamsel
