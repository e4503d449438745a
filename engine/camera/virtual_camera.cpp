/*
 * Drives the main camera from the live rig of highest priority. In the Cameras slot CameraBrain
 * picks the rig, lets UpdateRig() move it, then copies its pose and lens to the camera. The shake
 * offset is added to the camera's position only, so it never feeds back into the damping.
 */
#include "engine/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"

namespace engine {

void VirtualCamera::UpdateRig(float dt) {
    Transform& t = transform();
    if (Transform* f = Follow()) {
        Vec3 goal = f->position() + followOffset;
        if (damping <= 0 || dt <= 0) {
            t.setPosition(goal);
        } else {
            // The decay is exponential, so the result does not depend on the frame rate: damping 1
            // and dt 0.1 give k of about 0.37.
            float k = 1.0f - std::exp(-dt * 4.6f / damping);  // ~99% of the gap in `damping`
            t.setPosition(t.position() + (goal - t.position()) * k);
        }
    }
    if (Transform* l = LookAt()) t.lookAt(l->position());
}

void VirtualCamera::Shake(float amplitude, float seconds) {
    if (amplitude <= 0 || seconds <= 0) return;
    // Compares with what is left of the old shake: amplitude 2 at half time counts as 1, so a new
    // 1.5 replaces it.
    float running = Shaking() ? shakeAmplitude_ * shakeLeft_ / shakeLength_ : 0;
    if (amplitude < running) return;
    shakeAmplitude_ = amplitude;
    shakeLength_ = seconds;
    shakeLeft_ = seconds;
}

Vec3 VirtualCamera::ShakeOffset(float dt) {
    if (!Shaking()) return Vec3(0);
    // Read before the countdown, so the first frame gets the full amplitude.
    float strength = shakeAmplitude_ * shakeLeft_ / shakeLength_;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - std::max(0.0f, dt));
    shakePhase_ += std::max(0.0f, dt);
    // Sines of unrelated frequencies: a jitter that never lines up into a visible pattern,
    // and the same every run (replays stay exact).
    float t = shakePhase_;
    return strength *
           Vec3(std::sin(t * 71.0f), 0.6f * std::sin(t * 53.0f + 1.3f), std::sin(t * 61.0f + 2.1f));
}

CameraBrain::CameraBrain(Runtime& rt) : rt_(rt) {
    rt.addSlotHandler(Slot::Cameras, "CameraBrain", [this] { update(); });
}

void CameraBrain::update() {
    VirtualCamera* best = nullptr;
    rigs_.clear();
    rt_.findAll(rigs_);
    for (VirtualCamera* v : rigs_) {
        // The strict comparison keeps the first rig found on equal priority.
        if (v->isActiveAndEnabled() && (!best || v->priority > best->priority)) best = v;
    }
    active_ = best;
    if (!best) return;
    best->UpdateRig(rt_.time().deltaTime);
    Camera* cam = Camera::main(rt_);
    if (!cam) return;
    cam->transform().setPositionAndRotation(
        best->transform().position() + best->ShakeOffset(rt_.time().deltaTime),
        best->transform().rotation());
    cam->fieldOfView = best->lens.fieldOfView;
    cam->orthographicSize = best->lens.orthographicSize;
    cam->orthographic = best->lens.orthographic;
    cam->nearClip = best->lens.nearClip;
    cam->farClip = best->lens.farClip;
}

}  // namespace engine
