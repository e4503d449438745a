#include "game/character/states/player_state_hold_bomb.h"

#include "engine/anim/ik/full_body_ik.h"
#include "game/character/player_body.h"
#include "game/character/player_pose.h"
#include "game/character/states/body_actions.h"

TAMSEL_REGISTER_GAME_STATE(PlayerStateHoldBomb);

namespace {
// Turns the body's full-body IK on or off with the hands on one of the pose's target sets.
void PoseHands(PlayerBody& body, bool enabled, const PlayerPose::HandTargets PlayerPose::*set) {
    engine::FullBodyIk* ik = body.bodyIK.get();
    if (!ik) return;
    ik->setEnabled(enabled);
    if (PlayerPose* pose = body.pose.get()) {
        const PlayerPose::HandTargets& hands = pose->*set;
        BodyActions::AimHands(*ik, hands[0].get(), hands[1].get());
    }
}
}  // namespace

void PlayerStateHoldBomb::StateEnter(engine::Component* owner) {
    auto* body = dynamic_cast<PlayerBody*>(owner);
    if (!body) return;
    PoseHands(*body, true, &PlayerPose::holdUp);
    // What was held before is dropped.
    body->ThrowStuff();
}

void PlayerStateHoldBomb::StateExit(engine::Component* owner) {
    auto* body = dynamic_cast<PlayerBody*>(owner);
    if (body) PoseHands(*body, false, &PlayerPose::drag);
}
