/*
 * Runs a living character in three roles, told apart by the body's NPC and isGhost flags. Entry
 * sets up the puppet, speed, materials and, for a ghost, the hands. For an NPC, StateRoutine looks
 * for the steered character a few times a second and sets findTarget, StateUpdate then measures
 * the distance each frame, and AttackTarget hands over to the Attack state. Touches arrive in
 * ColliderHit, which turns them into a bash, a ghost's return or a call to a prop.
 */
#include "game/character/states/player_state_alive.h"

#include "engine/anim/animator.h"
#include "engine/anim/ik/full_body_ik.h"
#include "engine/anim/puppet/puppet.h"
#include "engine/motor/character_motor.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/capsule_collider.h"
#include "game/character/body_mesh.h"
#include "game/character/player_and_ghost.h"
#include "game/character/player_body.h"
#include "game/character/player_hits.h"
#include "game/character/player_pose.h"
#include "game/character/states/body_actions.h"
#include "game/character/states/player_bash.h"
#include "game/movement/easy_character_controller.h"
#include "toolkit/core/common_tamsel.h"

TAMSEL_REGISTER_GAME_STATE(PlayerStateAlive);

void PlayerStateAlive::StateEnter(engine::Component* owner) {
    PlayerStateBase::StateEnter(owner);
    _body = self;
    if (!_body) return;
    PlayerBody& body = *_body;

    // The animation drives the limbs.
    if (engine::Puppet* puppet = body.puppet.get()) {
        puppet->setState(engine::PuppetState::Alive);
        puppet->setMode(engine::PuppetMode::Kinematic);
    }
    BodyActions::SetTopSpeed(body, body.speedNormal);
    BodyMesh::PutMaterials(body.body.get(), body.liveShader);
    body.ShowUI(false);
    if (body.NPC) body.StartStateRoutine(PlayerType::Alive);
    if (body.isGhost) {
        engine::FullBodyIk* ik = body.bodyIK.get();
        PlayerPose* pose = body.pose.get();
        if (ik && pose) {
            ik->setEnabled(true);
            BodyActions::SetHandWeights(*ik, 1);
            BodyActions::AimHands(*ik, pose->ghost[0].get(), pose->ghost[1].get());
        }
    }
    // Here the player's own living body gets its collider and movement back; a ghost or an NPC
    // keeps what it had.
    if (!body.isGhost && !body.NPC) {
        if (engine::CapsuleCollider* c = body.myCollider.get()) c->setEnabled(true);
        body.EnableMove(true);
    }
}

void PlayerStateAlive::StateUpdate(engine::Component*) {
    PlayerBody* body = _body;
    if (!body) return;
    if (body->NPC) {
        engine::NavAgent* agent = body->agent.get();
        engine::Animator* animator = body->ani.get();
        if (agent && animator) animator->setFloat(Idle, glm::length(agent->velocity()));
    }
    if (!findTarget) return;
    Tamsel::EasyCharacterMoveBase* steered = BodyActions::SteeredCharacter();
    if (!steered) return;
    const float apart =
        glm::distance(steered->transform().position(), body->transform().position());
    if (apart <= kAttackDistance) AttackTarget();
}

engine::Routine PlayerStateAlive::StateRoutine() {
    PlayerBody* body = _body;
    if (!body) co_return;
    while (body->CurrentState() == PlayerType::Alive) {
        const engine::WaitSeconds& wait = Tamsel::CommonTamsel::GetWait(kHuntPeriod);
        co_await wait;
        // Nothing steered (a kneel): the hunt ends until the body is alive again.
        Tamsel::EasyCharacterMoveBase* steered = BodyActions::SteeredCharacter();
        if (!steered) co_return;
        engine::Transform& prey = steered->transform();
        engine::NavAgent* agent = body->agent.get();
        // Both distance limits are inclusive. A target 2.5 away is within kSightDistance and
        // becomes the destination, refreshed about every 0.25 s, but the attack waits until
        // StateUpdate measures 0.8 or less.
        if (agent &&
            glm::distance(prey.position(), body->transform().position()) <= kSightDistance) {
            agent->setDestination(prey.position());
            findTarget = true;
            // PlayerStateAttack turns towards this transform and kills the body on it, so it must
            // be set before the attack starts.
            body->lookAt = &prey;
        }
    }
}

void PlayerStateAlive::AttackTarget() {
    PlayerBody* body = _body;
    if (!body) return;
    // The hunt is stopped first, or its next round could give the agent a new destination.
    body->NoStateRoutine();
    if (engine::NavAgent* agent = body->agent.get()) {
        agent->setStopped(true);
        agent->setDestination(body->transform().position());
    }
    body->CurrentState(PlayerType::Attack);
    // With nobody steered, the hunt routines of other NPCs end and their StateUpdate stops short
    // of attacking.
    EasyCharacterController::Instance()->Character(nullptr);
}

void PlayerStateAlive::ColliderHit(engine::Component* owner, engine::Collider* other) {
    auto* body = dynamic_cast<PlayerBody*>(owner);
    if (!body || !other) return;
    // Lets the prop step below notice if the collider is gone after the ghost's return has run.
    engine::Handle<engine::Collider> touched(other);
    if (auto* target = other->getComponent<PlayerBody>()) {
        if (other->object().compareTag("Character") &&
            target->CurrentState() == PlayerType::Alive) {
            PlayerBash::Start(*body, *target);
            return;
        }
        engine::CharacterMotor* motor = body->motor.get();
        // A walking ghost that touches a body other than its own kneeling one stops here, so a
        // prop on that body is not triggered; with the motor off the check is skipped and the prop
        // step still runs.
        if (body->isGhost && motor && motor->enabled() && !EndGhostWalk(*body, *target)) return;
    }
    if (!touched) return;
    if (auto* prop = other->getComponent<PlayerColliderHit>()) prop->ColliderHit(*body);
}

bool PlayerStateAlive::EndGhostWalk(PlayerBody& ghost, PlayerBody& touched) {
    engine::Transform* parent = ghost.transform().parent();
    PlayerAndGhost* pair =
        parent ? parent->object().getComponentInParent<PlayerAndGhost>() : nullptr;
    // Only its own kneeling body takes the ghost back.
    if (!pair || !pair->Check(&touched, &ghost)) return false;
    ghost.MotorVisible(false);
    engine::Handle<PlayerBody> kneeling(&touched);
    // Kneel is cleared in the callback and through a handle, since the kneeling body may be gone
    // by the time HideMyGhost calls back.
    pair->HideMyGhost([kneeling] {
        PlayerBody* b = kneeling.get();
        if (engine::Animator* animator = b ? b->ani.get() : nullptr)
            animator->setBool(Kneel, false);
    });
    return true;
}
