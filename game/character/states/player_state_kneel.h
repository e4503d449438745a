#pragma once
#include <string>

#include "engine/anim/anim_hash.h"
#include "game/character/player_state_base.h"

// The character kneels on a magic circle: nothing is steered, and once the kneeling
// animation starts its ghost steps out and is steered instead. When the ghost is back and
// the body has stood up, the body is steered again and alive, protected from kneeling for a
// while.
class PlayerStateKneel : public PlayerStateBase {
  public:
    static constexpr int Kneel = engine::animHash("Kneel");

    void StateEnter(engine::Component* owner) override;
    void StateExit(engine::Component* owner) override;

  private:
    void ShowGhost(int index, const std::string& aniName);
    void EndGhost(int index, const std::string& aniName);
};
