/*
 * Lets a hammer holder strike one living character or put the hammer down by standing still.
 * StateEnter stores the holder, and StateRoutine watches its position. A bump in ColliderHit
 * starts the bash instead, during which StateUpdate keeps the holder facing _target. Both endings
 * set the state to Alive, and StateExit then drops the hammer.
 */
#include "game/character/states/player_state_hold_hammer.h"

#include "engine/physics/collider.h"
#include "game/character/player_body.h"
#include "game/character/states/body_actions.h"
#include "game/character/states/player_bash.h"
#include "game/character/states/stand_still_watch.h"

TAMSEL_REGISTER_GAME_STATE(PlayerStateHoldHammer);

void PlayerStateHoldHammer::StateEnter(engine::Component* owner) {
    auto* body = dynamic_cast<PlayerBody*>(owner);
    if (!body) return;
    _body = body;
    // Whatever the body held before is dropped.
    body->ThrowStuff();
    BodyActions::SendCatching(*body, true);
}

void PlayerStateHoldHammer::StateExit(engine::Component* owner) {
    auto* body = dynamic_cast<PlayerBody*>(owner);
    if (!body) return;
    body->ThrowStuff();
    BodyActions::SendCatching(*body, false);
}

void PlayerStateHoldHammer::StateUpdate(engine::Component*) {
    PlayerBody* target = _target.get();
    if (_body && target && _body->bashing) _body->transform().lookAt(target->transform());
}

void PlayerStateHoldHammer::ColliderHit(engine::Component* owner, engine::Collider* other) {
    auto* body = dynamic_cast<PlayerBody*>(owner);
    // Bumps during a bash are ignored, so _target stays the character struck first.
    if (!body || !other || body->bashing) return;
    auto* target = other->getComponent<PlayerBody>();
    if (!target || target->CurrentState() != PlayerType::Alive) return;
    if (!other->object().compareTag("Character")) return;
    _target = target;
    // The watch tests bashing only before each wait, so a look already pending could end the state
    // in the middle of the swing.
    body->NoStateRoutine();
    // The callback runs later, when the body may be gone; the handle then gives null and nothing
    // of this state is touched.
    engine::Handle<PlayerBody> holder(body);
    PlayerBash::Start(*body, *target, [this, holder] {
        // The state lives as long as its body.
        PlayerBody* b = holder.get();
        if (!b) return;
        b->CurrentState(PlayerType::Alive);  // the exit drops the hammer
        _target = nullptr;
    });
}

engine::Routine PlayerStateHoldHammer::StateRoutine() {
    PlayerBody* body = _body;
    if (!body) co_return;
    // A holder who has not moved yet is looked at every 0.5 s without effect. Once it has walked,
    // a look 0.25 s later that finds it within 0.00001 units of the last position ends the hold.
    StandStillWatch watch(body->transform().position());
    while (body->CurrentState() == PlayerType::HoldHammer && !body->bashing) {
        const engine::WaitSeconds& wait = watch.Wait();
        co_await wait;
        // A holder who stands fully still puts the hammer down.
        if (watch.StoodStill(body->transform().position(), 0) &&
            body->CurrentState() != PlayerType::Dead) {
            body->CurrentState(PlayerType::Alive);
        }
    }
}
