#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"

namespace engine {

struct Lens {
    float fieldOfView = 40;
    float orthographicSize = 10;
    bool orthographic = false;
    float nearClip = 0.1f;
    float farClip = 500;
};

// A camera rig description: it follows a target at an offset with damping and aims at a
// look-at target; the main camera takes its pose and lens every frame.
class VirtualCamera : public Component {
  public:
    Handle<SceneObject> follow;
    Handle<SceneObject> lookAt;
    Vec3 followOffset{0, 10, -8};  // from the follow target, in world axes
    float damping = 0;             // seconds to close most of the gap; 0 snaps
    int priority = 10;
    Lens lens;

    Transform* Follow() const { return follow ? &follow->transform() : nullptr; }
    Transform* LookAt() const { return lookAt ? &lookAt->transform() : nullptr; }
    void Follow(Transform* t) { follow = t ? &t->object() : nullptr; }
    void LookAt(Transform* t) { lookAt = t ? &t->object() : nullptr; }

    // Moves this rig toward its targets for a frame of dt seconds.
    void UpdateRig(float dt);

    // Shakes the view by up to `amplitude` units for `seconds`, fading out; a stronger shake
    // replaces a weaker one still running. The rig's own pose is not touched.
    void Shake(float amplitude, float seconds);
    // The offset of this frame's shake (zero when none runs); advances it by dt.
    Vec3 ShakeOffset(float dt);
    bool Shaking() const { return shakeLeft_ > 0; }

  private:
    float shakeAmplitude_ = 0;
    float shakeLength_ = 0;
    float shakeLeft_ = 0;
    float shakePhase_ = 0;
};

// Applies the live virtual camera of highest priority to the main camera after the
// after-update hooks (which move the rigs' targets).
class CameraBrain : public System {
  public:
    explicit CameraBrain(Runtime& rt);
    VirtualCamera* active() const { return active_.get(); }

  private:
    void update();
    Runtime& rt_;
    Handle<VirtualCamera> active_;
    std::vector<VirtualCamera*> rigs_;  // refilled every frame
};

}  // namespace engine
