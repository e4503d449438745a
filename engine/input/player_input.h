#pragma once
#include <string>

#include "engine/core/component.h"

namespace engine {

// The input system's per-player component: which control scheme it uses and whether it may
// switch schemes by itself when another device is used.
class PlayerInput : public Component {
  public:
    bool neverAutoSwitchControlSchemes = false;
    std::string currentControlScheme = "Touch";
};

}  // namespace engine
