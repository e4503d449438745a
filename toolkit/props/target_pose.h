#pragma once
#include "engine/core/component.h"

namespace Tamsel {

// A point a pose or a path is built from. It remembers where it stood at start-up so that
// it can be put back after being dragged about.
class TargetPose : public engine::Component {
  public:
    // Size and offset of the marker the level editor draws at the point.
    float radius = 0.15f;
    engine::Vec3 offset{0, 0, 0};
    engine::Vec3 oldPosition{0, 0, 0};

    void onStart() override;
    void Reset();
};

}  // namespace Tamsel
