/*
 * Declares the rig as a single shared instance that holds its follow targets, its settings and the
 * effects on its lens. Targets are kept as scene-object handles but handed out as transforms, so
 * callers work with positions while the handle tells whether there is an object behind them.
 */
#pragma once
#include "engine/camera/virtual_camera.h"
#include "engine/core/handle.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "toolkit/core/singleton.h"

namespace Tamsel {

// A camera rig that follows a player (or the midpoint of two) over the ground, with zoom and
// look-at effects on the lens.
class CameraManager : public Singleton<CameraManager> {
  public:
    float smooth = 15;
    engine::Handle<engine::VirtualCamera> myCamera;
    bool isBlinkChangePlayer = false;
    bool isFollowPlayer = true;
    engine::Handle<engine::ui::Toggle> isFollowPlayerToggle;
    bool pause = false;
    float defaultV = 40;
    engine::Handle<engine::SceneObject> player;
    engine::Handle<engine::SceneObject> player2;
    engine::Handle<engine::SceneObject> temporary;
    engine::TweenHandle cache;

    // The handle is tested before it is read through, so an empty player gives null and callers
    // must check the result before using it. Temporary() works the same way.
    engine::Transform* Player() const { return player ? &player->transform() : nullptr; }
    void Player(engine::Transform* t);
    engine::Transform* Temporary() const { return temporary ? &temporary->transform() : nullptr; }
    void Temporary(engine::Transform* t);

    void FocusToPlayer(float time);
    void QuitFocusToPlayer();
    void ZoomIn(float time, float delay);
    void ZoomOut(float time, float count, float delay, bool back);
    void LookPosition(const engine::Vec3& position, float duration, float delay);

    void onStart() override;
    void onAfterUpdate() override;

  private:
    float fov() const;
    engine::TweenHandle tweenFov(float to, float duration);
    void turnYaw(float yaw, float duration);
};

}  // namespace Tamsel
