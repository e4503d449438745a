#pragma once
#include "toolkit/state/state_base.h"

class PlayerBody;

// Base of the character's states: binds `self` to the owning body on entry and adds the
// ground-hit hook.
class PlayerStateBase : public Tamsel::StateBase {
  public:
    // The body that entered this state last, or nothing when the owner is not a body.
    PlayerBody* self = nullptr;

    void StateEnter(engine::Component* owner) override;
    virtual void OnGroundHit(engine::Collider& /*hitCollider*/) {}

  protected:
    PlayerStateBase() = default;
};
