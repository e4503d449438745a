#include "toolkit/camera/close_shot_camera.h"

namespace Tamsel {

void CloseShotCamera::onStart() {
    if (engine::VirtualCamera* cam = vCamera.get()) normal = cam->lens.orthographicSize;
    if (engine::ui::Toggle* t = toggle.get()) {
        t->onValueChanged.add(
            [this](bool on) {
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
    if (x != 0) transform().setRotation(engine::quatFromEuler({x, 0, 0}));
}

}  // namespace Tamsel
