#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// A directional light: it shines along its object's forward direction (+z).
class Light : public Component {
  public:
    Color color{1, 0.97f, 0.92f, 1};
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.6f;  // 0: no darkening, 1: only ambient light in shadow
};

}  // namespace engine
