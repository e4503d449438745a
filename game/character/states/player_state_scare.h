#pragma once
#include <string>

#include "engine/anim/anim_hash.h"
#include "game/character/player_state_base.h"

// A computer-driven character touched by a ghost: it plays the scared animation and dies
// when that is over.
class PlayerStateScare : public PlayerStateBase {
  public:
    static constexpr int Scare = engine::animHash("Scare");

    void StateEnter(engine::Component* owner) override;

  private:
    void ShowGhost(int, const std::string&) {}
    void EndGhost(int index, const std::string& ainName);
};
