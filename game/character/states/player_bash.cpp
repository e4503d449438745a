/*
 * Carries out a bash in two stages: Start stops the basher and triggers the animation, and a
 * callback at kBashPoint kills the victim, pushes it and frees the basher. The bashing flag spans
 * the time between, so a second Start on the same body does nothing until the blow has landed.
 */
#include "game/character/states/player_bash.h"

#include "engine/anim/animator.h"
#include "engine/anim/puppet/puppet.h"
#include "game/character/player_body.h"
#include "game/character/states/body_actions.h"
#include "game/fx/game_feel.h"
#include "toolkit/state/animator_over_callback.h"

namespace PlayerBash {

namespace {
// Where on the victim the blow lands, above its feet.
constexpr float kHitHeight = 1.2f;

void Push(const PlayerBody& basher, PlayerBody& victim) {
    engine::Puppet* puppet = victim.puppet.get();
    if (!puppet || victim.CurrentState() != PlayerType::Dead) return;
    engine::Vec3 away = victim.transform().position() - basher.transform().position();
    away.y = 0;
    // The push is flattened to the ground plane: a victim offset by (3, 1, 4) gives (0.6, 0, 0.8)
    // and a velocity of (1.5, 0.5, 2). With the two on one spot there is no direction to
    // normalize, so the basher's forward is used.
    away = glm::length(away) > 1e-4f ? glm::normalize(away) : basher.transform().forward();
    puppet->addVelocity(away * kPush + engine::Vec3(0, kPushLift, 0));
}

}  // namespace

void Start(PlayerBody& body, PlayerBody& target, std::function<void()> afterKill) {
    if (body.bashing) return;
    engine::Animator* animator = body.ani.get();
    // Checked before bashing is set, since without an animator no callback would come to clear it.
    if (!animator) return;
    body.bashing = true;
    body.EnableMove(false);
    animator->setFloat(PlayerBody::Idle, 0);
    body.transform().lookAt(target.transform());

    // A blow struck with the hammer sounds like one, even if the hammer is down by the time
    // it lands.
    const bool hammer = body.CurrentState() == PlayerType::HoldHammer;
    engine::Handle<PlayerBody> basher(&body);
    engine::Handle<PlayerBody> victim(&target);
    auto kill = [basher, victim, hammer, afterKill = std::move(afterKill)] {
        PlayerBody* b = basher.get();
        if (!b) return;
        if (PlayerBody* t = victim.get()) {
            b->transform().lookAt(t->transform());
            GameFeel::Play(hammer ? GameCue::Hammer : GameCue::Bash,
                           t->transform().position() + engine::Vec3(0, kHitHeight, 0));
            t->Death(false, false);
            // Has to follow Death, because Push ignores a victim that is not in the Dead state.
            Push(*b, *t);
        }
        // Runs even when the victim has gone, or the basher would stay stopped.
        b->bashing = false;
        b->EnableMove(true);
        b->catchBody = victim;
        if (afterKill) afterKill();
        BodyActions::ClearCatchBodyAfter(*b, kGrace);
    };
    Tamsel::AnimatorExtend::SetTrigger(*animator, "Bash", kill, kBashPoint, 0);
}

}  // namespace PlayerBash
