#pragma once
#include "game/character/player_state_base.h"

// A character holding a bomb up over its head with both hands. It neither bashes nor works
// levers.
class PlayerStateHoldBomb : public PlayerStateBase {
  public:
    void StateEnter(engine::Component* owner) override;
    void StateExit(engine::Component* owner) override;
    void ColliderHit(engine::Component*, engine::Collider*) override {}
};
