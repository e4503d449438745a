/*
 * Stiffens the ragdoll's joints while it is dragged and loosens them on exit. Both ends go through
 * SetProjection, which finds the puppet from the owner each time and does nothing without one, so
 * the state stores no pointer.
 */
#include "game/character/states/player_state_dragging.h"

#include "engine/anim/puppet/puppet.h"
#include "game/character/player_body.h"

TAMSEL_REGISTER_GAME_STATE(PlayerStateDragging);

namespace {
void SetProjection(engine::Component* owner, engine::JointProjection projection) {
    auto* body = dynamic_cast<PlayerBody*>(owner);
    engine::Puppet* puppet = body ? body->puppet.get() : nullptr;
    if (puppet) puppet->setJointProjection(projection);
}
}  // namespace

void PlayerStateDragging::StateEnter(engine::Component* owner) {
    auto* body = dynamic_cast<PlayerBody*>(owner);
    if (!body) return;
    // The exit does not show the UI again; entering PlayerStateDead does.
    body->ShowUI(false);
    SetProjection(owner, engine::JointProjection::PositionAndRotation);
}

void PlayerStateDragging::StateExit(engine::Component* owner) {
    SetProjection(owner, engine::JointProjection::None);
}
