#pragma once
#include "engine/core/component.h"
#include "engine/nav/nav_agent.h"

namespace Tamsel {

// Rolls a wheel about its own x axis as fast as its navigation agent moves.
class WheelAgentRotate : public engine::Component {
  public:
    float speed = 360;  // degrees per unit travelled
    engine::Handle<engine::NavAgent> agent;

    void onUpdate() override;
};

}  // namespace Tamsel
