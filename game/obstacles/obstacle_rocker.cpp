/*
 * Runs a lever from pull to switch. ColliderHit starts the swing and puts the character into
 * OpenRocker, TurnPlayer turns it towards the handle during the tween, and SwingEnded releases it
 * and tells the connected objects the new position. The automatic close takes the same path
 * through ChangOpen, with no character to turn or release.
 */
#include "game/obstacles/obstacle_rocker.h"

#include <algorithm>

#include "engine/anim/ik/full_body_ik.h"
#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/physics/collision.h"
#include "engine/tween/transform_tweens.h"
#include "game/character/player_body.h"
#include "game/character/states/body_actions.h"
#include "game/obstacles/obstacle_button.h"
#include "toolkit/core/common_tamsel.h"

namespace {
const auto kRegistration = engine::Registrar<ObstacleRocker>("ObstacleRocker")
                               .field("connects", &ObstacleRocker::connects)
                               .field("button", &ObstacleRocker::button)
                               .field("hand", &ObstacleRocker::hand)
                               .field("autoClose", &ObstacleRocker::autoClose)
                               .field("closeTime", &ObstacleRocker::closeTime)
                               .field("open", &ObstacleRocker::open);
}  // namespace

void ObstacleRocker::ColliderHit(PlayerBody& body) {
    if (On()) return;
    On(true);
    player = &body;
    body.CurrentState(PlayerType::OpenRocker);
    if (engine::FullBodyIk* ik = body.bodyIK.get()) {
        engine::Transform* handle = hand ? &hand->transform() : nullptr;
        BodyActions::AimHands(*ik, handle, handle);
    }
    if (autoClose) {
        // closeTime counts from the pull, not from the end of the swing: with 1.5 s and an opening
        // of 0.35 s the arm stands open for about 1.15 s.
        engine::Handle<ObstacleRocker> lever(this);
        Tamsel::CommonTamsel::Invoke(closeTime, [lever] {
            if (ObstacleRocker* l = lever.get()) l->ChangOpen(false);
        });
    }
}

void ObstacleRocker::ChangOpen(bool value) {
    // Set when the swing starts, so a second touch during the opening is refused by On(), while a
    // lever that is still closing can be pulled again.
    open = value;
    engine::SceneObject* arm = button.get();
    if (!arm) {
        // Without an arm to swing the lever still works, at once.
        engine::Log::error("ObstacleRocker on \"" + object().name() +
                           "\" has no button (arm) to swing");
        SwingEnded();
        return;
    }
    // A swing still under way would fight the new one over the arm's rotation.
    engine::killTweens(arm->transform(), false);
    const engine::Vec3 angles(0, 0, value ? kOpenAngle : 0);
    engine::Handle<ObstacleRocker> lever(this);
    engine::tweenLocalRotation(arm->transform(), angles, value ? kOpenTime : kCloseTime)
        .onUpdate([lever] {
            if (ObstacleRocker* l = lever.get()) l->TurnPlayer();
        })
        .onComplete([lever] {
            if (ObstacleRocker* l = lever.get()) l->SwingEnded();
        });
}

void ObstacleRocker::TurnPlayer() {
    PlayerBody* p = player.get();
    engine::SceneObject* handle = hand.get();
    if (!p || !handle) return;
    engine::Transform& t = p->transform();
    engine::Vec3 toHandle = handle->transform().position() - t.position();
    toHandle.y = 0;
    // Too close to the handle on the ground plane there is no direction to look in.
    if (glm::dot(toHandle, toHandle) < 1e-12f) return;
    // At 60 frames a second this is 30 / 60 = 0.5, half of the remaining angle per update; at 30
    // or fewer the cap of 1 completes the turn without overshooting.
    const float step = std::min(1.0f, time().deltaTime * kTurnRate);
    t.setRotation(glm::slerp(t.rotation(), engine::lookRotation(toHandle), step));
}

void ObstacleRocker::SwingEnded() {
    // A puller that died meanwhile stays dead.
    PlayerBody* p = player.get();
    if (p && p->CurrentState() == PlayerType::OpenRocker) p->CurrentState(PlayerType::Alive);
    // Forgotten before the closing swing, which then turns nobody.
    player = nullptr;
    for (const auto& connected : connects) {
        engine::SceneObject* o = connected.get();
        if (auto* switched = o ? o->getComponent<IObstacleButton>() : nullptr)
            switched->ChangeType(open);
    }
}

void ObstacleRocker::onCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) engine::Log::info(collision.object().name());
}
