/*
 * Runs a catch from grip to release. StateEnter stores the owner in _body, ties the caught body's
 * hands to the catcher's two joints, raises the hands by IK and halves the walking speed.
 * StateRoutine then looks at the position at intervals and sets the state to Alive once the
 * catcher stands still. StateExit leads to OutBody, which undoes the grip and turns the dragged
 * body back into a corpse. The routine and the exit both rely on _body, so StateEnter has to come
 * first.
 */
#include "game/character/states/player_state_catching.h"

#include "engine/anim/ik/full_body_ik.h"
#include "engine/anim/puppet/puppet.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/joints/character_joint.h"
#include "engine/physics/rigid_body.h"
#include "game/character/player_body.h"
#include "game/character/player_pose.h"
#include "game/character/states/body_actions.h"
#include "game/character/states/stand_still_watch.h"

TAMSEL_REGISTER_GAME_STATE(PlayerStateCatching);

void PlayerStateCatching::StateEnter(engine::Component* owner) {
    // A failed cast leaves _body null, which makes the routine end at once and OutBody do nothing.
    _body = dynamic_cast<PlayerBody*>(owner);
    if (!_body) return;
    PlayerBody& body = *_body;
    body.Catching = true;
    if (engine::CapsuleCollider* c = body.myCollider.get()) c->setEnabled(true);
    engine::FullBodyIk* ik = body.bodyIK.get();
    if (ik) ik->setEnabled(true);
    if (PlayerBody* caught = body.catchBody.get()) HoldHands(body, *caught);
    if (ik) {
        BodyActions::SetHandWeights(*ik, 1);
        if (PlayerPose* pose = body.pose.get()) {
            BodyActions::AimHands(*ik, pose->drag[0].get(), pose->drag[1].get());
        }
    }
    BodyActions::SetTopSpeed(body, body.speedNormal * kDragSpeed);
    BodyActions::SendCatching(body, true);
    body.ShowUI(false);
    // The animated skeleton, through its hand joints, pulls the caught ragdoll.
    if (engine::Puppet* puppet = body.puppet.get()) puppet->setMode(engine::PuppetMode::Disabled);
    body.EnableMove(true);
}

void PlayerStateCatching::HoldHands(PlayerBody& catcher, PlayerBody& caught) {
    // A body lying the other way round is taken by crossed hands.
    const float yaw = caught.transform().eulerAngles().y;
    // With the split at 180, a yaw of 200 joins left to left and right to right, while a yaw of 90
    // swaps the two; exactly 180 counts as straight.
    const bool straight = yaw >= kYawSplit;
    engine::RigidBody* left = straight ? caught.leftHand.get() : caught.rightHand.get();
    engine::RigidBody* right = straight ? caught.rightHand.get() : caught.leftHand.get();
    if (engine::CharacterJoint* j = catcher.leftJoint.get()) j->setConnectedBody(left);
    if (engine::CharacterJoint* j = catcher.rightJoint.get()) j->setConnectedBody(right);
}

engine::Routine PlayerStateCatching::StateRoutine() {
    PlayerBody* body = _body;
    if (!body) co_return;
    StandStillWatch watch(body->transform().position());
    while (body->Catching) {
        const engine::WaitSeconds& wait = watch.Wait();
        co_await wait;
        // The limit is compared squared, so 0.03 becomes 0.0009. The Dead test matters because the
        // catcher may have died during the wait, and setting Alive would revive it.
        if (watch.StoodStill(body->transform().position(), kStillDistance) &&
            body->CurrentState() != PlayerType::Dead) {
            body->CurrentState(PlayerType::Alive);
        }
    }
}

void PlayerStateCatching::StateExit(engine::Component*) {
    OutBody();
}

void PlayerStateCatching::OutBody() {
    PlayerBody* body = _body;
    if (!body) return;
    body->Catching = false;
    if (engine::FullBodyIk* ik = body->bodyIK.get()) ik->setEnabled(false);
    if (engine::CharacterJoint* j = body->leftJoint.get()) j->setConnectedBody(nullptr);
    if (engine::CharacterJoint* j = body->rightJoint.get()) j->setConnectedBody(nullptr);
    BodyActions::SetTopSpeed(*body, body->speedNormal);
    if (engine::Puppet* puppet = body->puppet.get()) puppet->setMode(engine::PuppetMode::Active);
    // The caught body is reached through catchBody, so this has to happen before the delayed
    // clearing below empties it.
    if (PlayerBody* caught = body->catchBody.get()) caught->CurrentState(PlayerType::Dead);
    BodyActions::SendCatching(*body, false);
    BodyActions::ClearCatchBodyAfter(*body, kReleaseGrace);
}

void PlayerStateCatching::OnGroundHit(engine::Collider& hitCollider) {
    BodyActions::FollowFloor(hitCollider);
}
