#pragma once
#include "engine/core/handle.h"
#include "game/character/player_state_base.h"

// The character stands with both hands on a lever while the lever turns it and opens; the
// lever aims the hands at its handle and lets the character go when it has opened.
class PlayerStateOpenRocker : public PlayerStateBase {
  public:
    // The hand targets before the lever, given back afterwards.
    engine::Handle<engine::Transform> oldLeftHand;
    engine::Handle<engine::Transform> oldRightHand;

    void StateEnter(engine::Component* owner) override;
    void StateExit(engine::Component* owner) override;
};
