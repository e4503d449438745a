/*
 * Moves a rig towards the center object, the player or the point halfway between them, and makes
 * the virtual camera follow and look at the rig. onStart restores the saved choice and connects
 * the toggles; onAfterUpdate does the moving.
 */
#include "toolkit/camera/camera_follower_center.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "toolkit/core/vector_extensions.h"

namespace Tamsel {

void CameraFollowerCenter::OnlyPlayer(bool value) {
    onlyPlayer = value;
    runtime().settings().setInt("cameraOnlyPlayer", value ? 1 : 0);
    // Silent, because a notifying change would call OnlyPlayer again through the listener added in
    // onStart.
    if (auto* t = toggle.get()) t->setIsOnWithoutNotify(value);
}

void CameraFollowerCenter::onStart() {
    onlyPlayer = onlyPlayer || runtime().settings().getInt("cameraOnlyPlayer") > 0;
    if (auto* t = toggle.get()) {
        t->setIsOnWithoutNotify(onlyPlayer);
        t->onValueChanged.add([this](bool on) { OnlyPlayer(on); }, this);
    }
    if (auto* t = moveToggle.get()) {
        t->setIsOnWithoutNotify(start);
        t->onValueChanged.add(
            [this](bool on) {
                start = on;
                if (auto* m = moveToggle.get()) m->setIsOnWithoutNotify(on);
            },
            this);
    }
    if (engine::VirtualCamera* cam = myCamera.get()) {
        cam->Follow(&transform());
        cam->LookAt(&transform());
    }
}

void CameraFollowerCenter::onAfterUpdate() {
    engine::Transform* c = Center();
    if (!start || !c) return;
    engine::Transform* p = PlayerTransform();
    engine::Vec3 target;
    if (!p) {
        target = c->position();
    } else if (onlyPlayer) {
        target = p->position();
    } else {
        target = TamselExtensions::GetBetweenPoint(c->position(), p->position(), 0.5f);
    }
    // Overrides the choice above, but center must still be set, or the method has already
    // returned.
    if (temporary) target = temporary->transform().position();
    // Limited to 1 so a long frame lands on the target instead of passing it: 30 * 0.02 moves 0.6
    // of the way, while 30 * 0.05 = 1.5 becomes 1.
    float k = std::clamp(smooth * time().deltaTime, 0.0f, 1.0f);
    engine::Vec3 at = transform().position();
    transform().setPosition({at.x + (target.x - at.x) * k, 0, at.z + (target.z - at.z) * k});
}

}  // namespace Tamsel
