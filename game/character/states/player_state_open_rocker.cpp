/*
 * Keeps a character in place with both hands on a lever, then gives its hands and steering back.
 * StateEnter saves the hand targets that StateExit restores, so the two must come in pairs.
 * Without an IK only the steering is switched.
 */
#include "game/character/states/player_state_open_rocker.h"

#include "engine/anim/ik/full_body_ik.h"
#include "game/character/player_body.h"
#include "game/character/states/body_actions.h"

TAMSEL_REGISTER_GAME_STATE(PlayerStateOpenRocker);

void PlayerStateOpenRocker::StateEnter(engine::Component* owner) {
    auto* body = dynamic_cast<PlayerBody*>(owner);
    if (!body) return;
    if (engine::FullBodyIk* ik = body->bodyIK.get()) {
        oldLeftHand = ik->leftHand().targetTransform();
        oldRightHand = ik->rightHand().targetTransform();
        BodyActions::SetHandWeights(*ik, 1);
        ik->setEnabled(true);
    }
    body->EnableMove(false);
}

void PlayerStateOpenRocker::StateExit(engine::Component* owner) {
    auto* body = dynamic_cast<PlayerBody*>(owner);
    if (!body) return;
    if (engine::FullBodyIk* ik = body->bodyIK.get()) {
        ik->setEnabled(false);
        // A saved target destroyed in the meantime comes back as null from its handle.
        BodyActions::AimHands(*ik, oldLeftHand.get(), oldRightHand.get());
        BodyActions::SetHandWeights(*ik, 0);
    }
    body->EnableMove(true);
}
