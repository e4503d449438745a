/*
 * Plays an attack on the character in lookAt and ends the level. Entry stops the body and triggers
 * the attack animation; when the animator reports that state, ShowGhost starts a delay, after
 * which the victim is set to Dead and the game ends as lost. Meanwhile StateUpdate keeps turning
 * the attacker towards the victim.
 */
#include "game/character/states/player_state_attack.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "game/character/player_body.h"
#include "game/character/states/body_actions.h"
#include "game/flow/game_manager.h"
#include "toolkit/core/common_tamsel.h"
#include "toolkit/state/animator_over_callback.h"

TAMSEL_REGISTER_GAME_STATE(PlayerStateAttack);

void PlayerStateAttack::StateEnter(engine::Component* owner) {
    PlayerStateBase::StateEnter(owner);
    PlayerBody* body = self;
    if (!body) return;
    engine::Animator* animator = body->ani.get();
    if (animator) {
        BodyActions::ListenToAnimatorStates(
            *animator, *body, [this](int index, std::string name) { ShowGhost(index, name); }, {});
    }
    body->ShowUI(false);
    body->EnableMove(false);
    if (!animator) return;
    animator->setFloat(PlayerBody::Idle, 0);
    engine::Handle<PlayerBody> attacker(body);
    // The callback point of 1 is the end of the animation in normalized time, as kBashPoint is its
    // middle.
    Tamsel::AnimatorExtend::SetTrigger(
        *animator, kAttackState,
        [attacker] {
            if (PlayerBody* b = attacker.get()) b->bashing = false;
        },
        1, 0);
}

void PlayerStateAttack::StateUpdate(engine::Component*) {
    PlayerBody* body = self;
    engine::Transform* victim = body ? body->lookAt.get() : nullptr;
    if (!victim) return;
    engine::Transform& t = body->transform();
    const engine::Vec3 toVictim = victim->position() - t.position();
    // Compares the squared length, so the limit is a distance of 1e-6, below which there is no
    // usable direction to face.
    if (glm::dot(toVictim, toVictim) < 1e-12f) return;
    const engine::Quat facing = engine::lookRotation(toVictim);
    // A product of 0.1 turns a tenth of the remaining angle this frame; the cap at 1 keeps a long
    // frame from turning past the victim.
    const float step = std::min(1.0f, body->time().deltaTime * kTurnRate);
    t.setRotation(glm::slerp(t.rotation(), facing, step));
}

void PlayerStateAttack::ShowGhost(int, const std::string& aniName) {
    if (aniName != kAttackState || !self) return;
    // Taken now, so a later change of lookAt does not change who dies.
    engine::Handle<engine::Transform> victim = self->lookAt;
    Tamsel::CommonTamsel::Invoke(kKillDelay, [victim] {
        // The level is lost whatever the victim is doing by then.
        if (engine::Transform* t = victim.get()) {
            if (auto* body = t->object().getComponent<PlayerBody>())
                body->CurrentState(PlayerType::Dead);
        }
        GameManager::Instance()->GameEnd(false);
    });
}
