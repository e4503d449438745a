#include "engine/camera/virtual_camera.h"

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
            float k = 1.0f - std::exp(-dt * 4.6f / damping);  // ~99% of the gap in `damping`
            t.setPosition(t.position() + (goal - t.position()) * k);
        }
    }
    if (Transform* l = LookAt()) t.lookAt(l->position());
}

CameraBrain::CameraBrain(Runtime& rt) : rt_(rt) {
    rt.addSlotHandler(Slot::Cameras, "CameraBrain", [this] { update(); });
}

void CameraBrain::update() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : rt_.findAll<VirtualCamera>()) {
        if (v->isActiveAndEnabled() && (!best || v->priority > best->priority)) best = v;
    }
    active_ = best;
    if (!best) return;
    best->UpdateRig(rt_.time().deltaTime);
    Camera* cam = Camera::main(rt_);
    if (!cam) return;
    cam->transform().setPositionAndRotation(best->transform().position(),
                                            best->transform().rotation());
    cam->fieldOfView = best->lens.fieldOfView;
    cam->orthographicSize = best->lens.orthographicSize;
    cam->orthographic = best->lens.orthographic;
    cam->nearClip = best->lens.nearClip;
    cam->farClip = best->lens.farClip;
}

}  // namespace engine
