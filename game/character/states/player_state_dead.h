#pragma once
#include "game/character/player_state_base.h"

// A ragdoll corpse: limp, without its capsule, showing its dead markers; it can be caught
// and dragged.
class PlayerStateDead : public PlayerStateBase {
  public:
    void StateEnter(engine::Component* owner) override;
    void StateExit(engine::Component* owner) override;
};
