/*
 * Sets a lens size from a toggle, and holds a UI element's rotation against the turning of its
 * parent. Both components record a reference in onStart, the lens size or the parent's local
 * rotation, and later calls write it back, so whatever is current at start counts.
 */
#include "toolkit/camera/close_shot_camera.h"

#include "engine/core/runtime.h"
#include "toolkit/core/transform_extensions.h"

namespace Tamsel {

void CloseShotCamera::GetProperty() {
    if (engine::SceneObject* map = runtime().find("UIMap")) {
        if (engine::Transform* t =
                TamselExtensions::FindChildByName(map->transform(), "ToggleCameraCloser")) {
            toggle = t->object().getComponent<engine::ui::Toggle>();
            t->object().setActive(true);
        }
    }
    if (engine::SceneObject* system = runtime().find("System")) {
        auto cameras = system->getComponentsInChildren<engine::VirtualCamera>(true);
        if (!cameras.empty()) vCamera = cameras.front();
    }
}

void CloseShotCamera::onStart() {
    if (engine::VirtualCamera* cam = vCamera.get()) normal = cam->lens.orthographicSize;
    if (engine::ui::Toggle* t = toggle.get()) {
        t->onValueChanged.add(
            [this](bool on) {
                // Looked up at each change because the camera may be gone by then. On gives the
                // start size, off the close-up.
                if (engine::VirtualCamera* cam = vCamera.get()) {
                    cam->lens.orthographicSize = on ? normal : close;
                }
            },
            this);
    }
}

void UiLookAtCamera::onStart() {
    if (engine::Transform* p = transform().parent()) m_RelativeRotation = p->localRotation();
}

void UiLookAtCamera::onAfterUpdate() {
    if (!m_UseRelativeRotation) return;
    transform().setRotation(m_RelativeRotation);
    // A nonzero x replaces the recorded rotation and does not add to it: with x at 30 only a turn
    // of 30 about the x axis remains.
    if (x != 0) transform().setRotation(engine::quatFromEuler({x, 0, 0}));
}

}  // namespace Tamsel
