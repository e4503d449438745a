/*
 * Turns a living body into a corpse and shows its markers. StateEnter lets the puppet go limp,
 * takes away capsule and steering, swaps the material and drops what was held. StateExit hides the
 * markers only; the other changes are not taken back here.
 */
#include "game/character/states/player_state_dead.h"

#include "engine/anim/puppet/puppet.h"
#include "engine/physics/capsule_collider.h"
#include "game/character/body_mesh.h"
#include "game/character/player_body.h"
#include "toolkit/core/transform_extensions.h"

TAMSEL_REGISTER_GAME_STATE(PlayerStateDead);

void PlayerStateDead::StateEnter(engine::Component* owner) {
    // The base call comes first because self is read right after it and again on exit.
    PlayerStateBase::StateEnter(owner);
    PlayerBody* body = self;
    if (!body) return;
    if (engine::Puppet* puppet = body->puppet.get()) puppet->setState(engine::PuppetState::Dead);
    if (engine::CapsuleCollider* c = body->myCollider.get()) c->setEnabled(false);
    body->EnableMove(false);
    BodyMesh::PutMaterials(body->body.get(), body->deathShader);
    body->ShowUI(true);
    body->ThrowStuff();
    Tamsel::TamselExtensions::SetActive(body->deadStuff, true);
}

void PlayerStateDead::StateExit(engine::Component*) {
    if (self) Tamsel::TamselExtensions::SetActive(self->deadStuff, false);
}
