#pragma once
#include "game/character/player_state_base.h"

// A dead body pulled along by its hands: its joints snap back instead of stretching.
class PlayerStateDragging : public PlayerStateBase {
  public:
    void StateEnter(engine::Component* owner) override;
    void StateExit(engine::Component* owner) override;
};
