#pragma once
#include "game/character/player_state_base.h"

// The catcher drags a dead body by its hands, walking backwards at half speed; its animated
// hands hold the body's through two joints. Standing still ends the catch.
class PlayerStateCatching : public PlayerStateBase {
  public:
    PlayerBody* _body = nullptr;

    static constexpr float kDragSpeed = 0.5f;       // of speedNormal
    static constexpr float kStillDistance = 0.03f;  // between two looks
    static constexpr float kReleaseGrace = 1;       // seconds catchBody stays set after the catch
    static constexpr float kYawSplit = 180;         // below it the hands are crossed

    void StateEnter(engine::Component* owner) override;
    void StateExit(engine::Component* owner) override;
    // The stand-still watch, started by CatchBody on the catcher.
    engine::Routine StateRoutine() override;
    void OnGroundHit(engine::Collider& hitCollider) override;

  private:
    void HoldHands(PlayerBody& catcher, PlayerBody& caught);
    void OutBody();
};
