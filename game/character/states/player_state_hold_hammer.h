#pragma once
#include "engine/anim/anim_hash.h"
#include "engine/core/handle.h"
#include "game/character/player_state_base.h"

// A character with a hammer in its hands: it bashes the first living character it bumps
// into and then puts the hammer away; standing fully still puts it away too.
class PlayerStateHoldHammer : public PlayerStateBase {
  public:
    PlayerBody* _body = nullptr;
    // The character being bashed, while a bash is under way.
    engine::Handle<PlayerBody> _target;
    static constexpr int Idle = engine::animHash("Idle");

    void StateEnter(engine::Component* owner) override;
    void StateUpdate(engine::Component* owner) override;
    void StateExit(engine::Component* owner) override;
    void ColliderHit(engine::Component* owner, engine::Collider* other) override;
    // The stand-still watch; whoever puts the body in this state starts it.
    engine::Routine StateRoutine() override;
};
