/*
 * Takes a character through kneeling, the release of its ghost and standing up again. StateEnter
 * stops the steering and starts the animation; from there the animator's state names drive
 * everything. "Kneeling" brings out the ghost through ShowGhost, and "KneelToStanding" makes
 * EndGhost set the body to Alive, which leads to StateExit.
 */
#include "game/character/states/player_state_kneel.h"

#include "engine/anim/animator.h"
#include "game/character/player_and_ghost.h"
#include "game/character/player_body.h"
#include "game/character/states/body_actions.h"
#include "game/movement/easy_character_controller.h"

TAMSEL_REGISTER_GAME_STATE(PlayerStateKneel);

void PlayerStateKneel::StateEnter(engine::Component* owner) {
    PlayerStateBase::StateEnter(owner);
    PlayerBody* body = self;
    if (!body) return;
    EasyCharacterController::Instance()->Character(nullptr);
    engine::Animator* animator = body->ani.get();
    if (!animator) return;
    // Added on every entry and never removed: a second kneel runs each handler twice.
    BodyActions::ListenToAnimatorStates(
        *animator, *body, [this](int index, std::string name) { ShowGhost(index, name); },
        [this](int index, std::string name) { EndGhost(index, name); });
    // Set after the listeners are in place, so the start of "Kneeling" cannot be missed.
    animator->setBool(Kneel, true);
}

void PlayerStateKneel::ShowGhost(int, const std::string& aniName) {
    if (aniName != "Kneeling" || !self) return;
    engine::Transform* parent = self->transform().parent();
    // The pair is looked for from the parent upwards; a body without a parent or a pair kneels
    // without a ghost.
    PlayerAndGhost* pair =
        parent ? parent->object().getComponentInParent<PlayerAndGhost>() : nullptr;
    if (pair) pair->ShowMyGhost();
}

void PlayerStateKneel::EndGhost(int, const std::string& aniName) {
    if (aniName != "KneelToStanding" || !self) return;
    self->MotorVisible(true);
    self->CurrentState(PlayerType::Alive);
}

void PlayerStateKneel::StateExit(engine::Component*) {
    // The protection starts on every exit, whichever state follows.
    if (self) self->OpenProtect();
}
