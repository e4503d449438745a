#pragma once
#include "engine/core/component.h"

namespace Tamsel {

// Bobs its object up and down about its rest height, easing towards each turning height,
// while it turns about its own up axis.
class FloatingStuff : public engine::Component {
  public:
    float upDownDistance = 0;
    float upDownSpeed = 0;
    float rotationSpeed = 0;  // degrees per second
    bool upDown = true;       // moving up
    float oldY = 0;           // the rest height, taken at start-up

    void Set(float distance, float speed, float rSpeed);

    void onStart() override;
    void onUpdate() override;
};

}  // namespace Tamsel
