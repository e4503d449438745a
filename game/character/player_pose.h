#pragma once
#include <array>

#include "engine/core/component.h"
#include "engine/core/handle.h"

// The character's sets of hand targets, each [left hand, right hand].
class PlayerPose : public engine::Component {
  public:
    using HandTargets = std::array<engine::Handle<engine::Transform>, 2>;

    HandTargets alive;
    // While dragging a body.
    HandTargets drag;
    // While holding a bomb up.
    HandTargets holdUp;
    // A ghost's hands.
    HandTargets ghost;
};
