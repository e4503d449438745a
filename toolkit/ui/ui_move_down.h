#pragma once
#include <vector>

#include "engine/core/component.h"
// The toggle header needs its group complete.
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace Tamsel {

// Moves a set of UI elements to other places while a toggle is on (a layout switch).
class UIMoveDown : public engine::Component {
  public:
    engine::Handle<engine::ui::Toggle> toggle;
    std::vector<engine::Handle<engine::Transform>> list;
    std::vector<engine::Vec3> positions;  // world position of each element while on
    std::vector<engine::Vec3> olds;       // where they started

    // Editor check: finds the "ToggleUIMoveDown" control under the UI map and switches it on.
    void OnValidate();

    void onStart() override;

  private:
    void Apply(bool on);
};

}  // namespace Tamsel
