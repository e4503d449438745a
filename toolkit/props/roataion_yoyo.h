#pragma once
#include "engine/core/component.h"

namespace Tamsel {

// Swings its object's local rotation back and forth between two poses without end.
class RoataionYoYo : public engine::Component {
  public:
    // Turns to `to` (Euler degrees) over `time`, then to `end` over `time`, and again.
    void YoYo(engine::Vec3 to, engine::Vec3 end, float time);
};

}  // namespace Tamsel
