#pragma once
#include "engine/core/component.h"
#include "toolkit/flow/auto_air_wall.h"

namespace Tamsel {

// Raises air walls round its own object's area (its position and local scale) when created.
class AutoAirWallCreate : public engine::Component {
  public:
    AutoAirWall autoAirWall;

    void onCreate() override;
};

}  // namespace Tamsel
