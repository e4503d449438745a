#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// The input record of a third-person controller: what a driver writes and the controller
// reads.
class ThirdPersonInput : public Component {
  public:
    Vec2 move{0, 0};
    bool jump = false;
    bool walkBackwards = false;
};

}  // namespace engine
