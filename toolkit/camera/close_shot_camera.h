#pragma once
#include "engine/camera/virtual_camera.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace Tamsel {

// Switches an orthographic lens between its start size and a close-up size with a toggle.
class CloseShotCamera : public engine::Component {
  public:
    engine::Handle<engine::ui::Toggle> toggle;
    engine::Handle<engine::VirtualCamera> vCamera;
    float normal = 0;
    float close = 0;

    // Editor check: the toggle "ToggleCameraCloser" under "UIMap" (made active) and the first
    // virtual camera under "System".
    void GetProperty();
    void onStart() override;
};

// Keeps a world-space UI element at a fixed orientation whatever its parent does.
class UiLookAtCamera : public engine::Component {
  public:
    bool m_UseRelativeRotation = true;
    engine::Quat m_RelativeRotation = engine::identityQuat();
    float x = 0;

    void onStart() override;
    void onAfterUpdate() override;
};

}  // namespace Tamsel
