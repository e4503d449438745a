#pragma once
#include "engine/camera/virtual_camera.h"
#include "engine/core/handle.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "toolkit/core/singleton.h"

namespace Tamsel {

// A camera rig that follows the floor the player stands on, the player, or the midpoint of
// the two, always at height 0. "cameraOnlyPlayer" keeps the player-only choice.
class CameraFollowerCenter : public Singleton<CameraFollowerCenter> {
  public:
    float smooth = 30;
    engine::Handle<engine::VirtualCamera> myCamera;
    bool onlyPlayer = false;
    bool start = true;
    engine::Handle<engine::SceneObject> center;
    engine::Handle<engine::SceneObject> player;
    engine::Handle<engine::SceneObject> temporary;
    engine::Handle<engine::ui::Toggle> toggle;
    engine::Handle<engine::ui::Toggle> moveToggle;

    bool OnlyPlayer() const { return onlyPlayer; }
    void OnlyPlayer(bool value);
    void CacheOnlyPlayer() { onlyPlayer = true; }

    engine::Transform* Center() const { return center ? &center->transform() : nullptr; }
    void Center(engine::Transform* t) { center = t ? &t->object() : nullptr; }
    engine::Transform* PlayerTransform() const { return player ? &player->transform() : nullptr; }
    void PlayerTransform(engine::Transform* t) { player = t ? &t->object() : nullptr; }

    void onStart() override;
    void onAfterUpdate() override;
};

}  // namespace Tamsel
