#pragma once
#include <string>

#include "game/character/player_state_base.h"

// A hunter's last state: it plays the attack on the character it hunted, kills it 0.4 s
// into the animation and loses the level. Nothing leaves it.
class PlayerStateAttack : public PlayerStateBase {
  public:
    static constexpr const char* kAttackState = "Standing Melee Attack Downward";
    static constexpr float kKillDelay = 0.4f;
    static constexpr float kTurnRate = 10;  // times the frame time, per frame

    void StateEnter(engine::Component* owner) override;
    // Turns towards the victim.
    void StateUpdate(engine::Component* owner) override;

  private:
    void ShowGhost(int index, const std::string& aniName);
};
