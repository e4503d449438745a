#pragma once
#include <cstdint>

#include "engine/core/component.h"

// Bakes the navigation mesh once its level has been built, from the level's static
// geometry on `layers` (characters' layers stay out, so hunters do not walk on each other).
class LevelNavigation : public engine::Component {
  public:
    uint32_t layers = 1;  // the default layer
    float agentRadius = 0.2f;
    float agentHeight = 1.0f;

    void onStart() override;
};
