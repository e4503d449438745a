/*
 * Plays a fright and turns its end into death. StateEnter hooks the animator and fires the
 * trigger; when "Taken Hostage - Victim" ends, EndGhost sets the state to Dead. Other animation
 * names are ignored.
 */
#include "game/character/states/player_state_scare.h"

#include "engine/anim/animator.h"
#include "game/character/player_body.h"
#include "game/character/states/body_actions.h"

TAMSEL_REGISTER_GAME_STATE(PlayerStateScare);

void PlayerStateScare::StateEnter(engine::Component* owner) {
    PlayerStateBase::StateEnter(owner);
    PlayerBody* body = self;
    engine::Animator* animator = body ? body->ani.get() : nullptr;
    if (!animator) return;
    // Added on every entry and never removed, like the kneel's.
    BodyActions::ListenToAnimatorStates(
        *animator, *body, [this](int index, std::string name) { ShowGhost(index, name); },
        [this](int index, std::string name) { EndGhost(index, name); });
    // Fired last, so the listeners are there before the animation begins.
    animator->setTrigger(Scare);
}

void PlayerStateScare::EndGhost(int, const std::string& ainName) {
    if (ainName == "Taken Hostage - Victim" && self) self->CurrentState(PlayerType::Dead);
}
