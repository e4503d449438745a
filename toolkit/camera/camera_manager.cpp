/*
 * Keeps a rig on the player, or halfway between two players, and animates the camera's field of
 * view and turn. The virtual camera follows the rig, so moving the rig moves the view. Tweens of
 * the field of view are kept in cache, through which a later call can stop them, and pause holds
 * off the following while LookPosition moves the rig itself.
 */
#include "toolkit/camera/camera_manager.h"

#include "engine/tween/transform_tweens.h"
#include "toolkit/core/vector_extensions.h"
#include "toolkit/jobs/do_job.h"

namespace Tamsel {

void CameraManager::Player(engine::Transform* t) {
    player = t ? &t->object() : nullptr;
    // Jumps to the full position, height included, while the following in onAfterUpdate keeps the
    // rig's own height.
    if (isBlinkChangePlayer && t) transform().setPosition(t->position());
}

void CameraManager::Temporary(engine::Transform* t) {
    temporary = t ? &t->object() : nullptr;
    if (isBlinkChangePlayer && t) transform().setPosition(t->position());
}

void CameraManager::onStart() {
    if (engine::ui::Toggle* toggle = isFollowPlayerToggle.get()) {
        toggle->setIsOn(isFollowPlayer);
        toggle->onValueChanged.add(
            [this](bool on) {
                isFollowPlayer = on;
                if (auto* t = isFollowPlayerToggle.get()) t->setIsOnWithoutNotify(on);
            },
            this);
    }
    if (engine::VirtualCamera* cam = myCamera.get()) {
        cam->Follow(&transform());
        cam->LookAt(&transform());
        // The view found at start is the base that the zooms add to and return to.
        defaultV = cam->lens.fieldOfView;
    }
}

void CameraManager::onAfterUpdate() {
    engine::Transform* p = Player();
    if (pause || !isFollowPlayer || !p) return;
    engine::Vec3 target = p->position();
    if (engine::Transform* p2 = player2 ? &player2->transform() : nullptr) {
        target = TamselExtensions::GetBetweenPoint(p2->position(), p->position(), 0.5f);
    }
    if (engine::Transform* t = Temporary()) target = t->position();
    engine::Vec3 from = transform().position();
    engine::Vec3 to{target.x, from.y, target.z};
    DoJob::DoPosition(transform(), from, to, smooth, time().deltaTime);
}

float CameraManager::fov() const {
    engine::VirtualCamera* cam = myCamera.get();
    return cam ? cam->lens.fieldOfView : defaultV;
}

engine::TweenHandle CameraManager::tweenFov(float to, float duration) {
    auto& tweens = runtime().system<engine::TweenSystem>();
    // A handle is captured rather than a pointer, so the tween can see that the camera is gone and
    // skip the write.
    engine::Handle<engine::VirtualCamera> cam = myCamera;
    return tweens.value(
        fov(), to, duration,
        [cam](float v) {
            if (cam) cam->lens.fieldOfView = v;
        },
        this);
}

void CameraManager::turnYaw(float yaw, float duration) {
    engine::Vec3 e = transform().eulerAngles();
    engine::tweenRotation(transform(), engine::Vec3(e.x, yaw, e.z), duration);
}

void CameraManager::FocusToPlayer(float time) {
    cache = tweenFov(defaultV - 30, time);
    turnYaw(-35, time);
}

void CameraManager::QuitFocusToPlayer() {
    cache.kill();
    cache = tweenFov(60, 0.4f);
    turnYaw(0, 0.4f);
}

void CameraManager::ZoomIn(float time, float delay) {
    cache.kill();
    cache = tweenFov(defaultV - 10, time / 2).onComplete([this, time, delay] {
        // cache now holds the return half, so a later kill reaches the part that is running.
        cache = tweenFov(defaultV, time / 2).setDelay(delay);
    });
}

void CameraManager::ZoomOut(float time, float count, float delay, bool back) {
    // Already there: with defaultV 60 and count 10, a view from 69.5 to 70.5 starts nothing, so a
    // repeated call does not restart the tween.
    if (std::abs(fov() - (defaultV + count)) <= 0.5f) return;
    cache.kill();
    cache = tweenFov(defaultV + count, time / 2).onComplete([this, time, delay, back] {
        if (back) cache = tweenFov(defaultV, time / 2).setDelay(delay);
    });
}

void CameraManager::LookPosition(const engine::Vec3& position, float duration, float delay) {
    // Without this, onAfterUpdate would pull the rig back to the player during the tween.
    pause = true;
    engine::tweenPosition(transform(), position, duration).onComplete([this, duration, delay] {
        engine::Transform* p = Player();
        // Read on arrival, so the rig returns to where the player is then; without a player it
        // stays where it is.
        engine::Vec3 back = p ? p->position() : transform().position();
        engine::tweenPosition(transform(), back, duration / 2).setDelay(delay).onComplete([this] {
            pause = false;
        });
    });
}

}  // namespace Tamsel
