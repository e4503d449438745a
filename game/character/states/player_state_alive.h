#pragma once
#include "engine/anim/anim_hash.h"
#include "game/character/player_state_base.h"

// The state a character lives, moves and acts in. The player's character bashes living
// characters it bumps into and works levers; a computer-driven one hunts the steered
// character with its navigation agent and attacks it once close; a ghost walks with its
// hands in the ghost pose and goes back when it touches its own kneeling body.
class PlayerStateAlive : public PlayerStateBase {
  public:
    PlayerBody* _body = nullptr;
    // This hunter has seen the steered character; from then on it checks the attack distance
    // every frame.
    bool findTarget = false;
    static constexpr int Idle = engine::animHash("Idle");
    static constexpr int Kneel = engine::animHash("Kneel");

    static constexpr float kHuntPeriod = 0.25f;
    static constexpr float kSightDistance = 3;
    static constexpr float kAttackDistance = 0.8f;

    void StateEnter(engine::Component* owner) override;
    void StateUpdate(engine::Component* owner) override;
    void ColliderHit(engine::Component* owner, engine::Collider* other) override;
    // The hunt: every kHuntPeriod, a steered character within sight becomes the destination.
    // Ends when the body leaves this state or nothing is steered.
    engine::Routine StateRoutine() override;

    // The hunter stops and attacks; the player loses control.
    void AttackTarget();

  private:
    // A ghost touching its own body goes back into it; false for any other body.
    bool EndGhostWalk(PlayerBody& ghost, PlayerBody& touched);
};
