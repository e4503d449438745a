#pragma once
#include <vector>

#include "engine/core/handle.h"
#include "engine/input/player_input.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace Tamsel {

// Shows or hides the joystick's visuals (by transparency only: the stick keeps working) and a
// note, following a UI toggle.
class JoystickDisplay : public engine::Component {
  public:
    engine::Handle<engine::ui::Toggle> toggle;
    std::vector<engine::Handle<engine::ui::Image>> hides;
    engine::Handle<engine::SceneObject> note;

    // Editor check: finds "UIMap" (or "UIMapNew"), its "ToggleJoystickAndNote", "Note" and
    // the images under "Dynamic Joystick" / "Background".
    void GetProperty();
    void onStart() override;

  private:
    void apply(bool on);
};

// Stops the input system from switching control schemes by itself.
class MobileDisableAutoSwitchControls : public engine::Component {
  public:
    engine::Handle<engine::PlayerInput> playerInput;
    void onStart() override {
        if (auto* p = playerInput.get()) p->neverAutoSwitchControlSchemes = true;
    }
};

}  // namespace Tamsel
