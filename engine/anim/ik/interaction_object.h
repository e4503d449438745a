#pragma once
#include "engine/anim/ik/ik_effector.h"
#include "engine/core/component.h"

namespace engine {

// Marks a child of an interaction object as the goal of one effector (a grip, a handle).
class InteractionTarget : public Component {
  public:
    FullBodyEffector effector = FullBodyEffector::RightHand;
};

// Something a character's hands (or feet, body) can reach for. Its targets are the
// InteractionTarget components on it and below it; its timing says how the effector
// weight ramps: up over reachTime, held for holdTime (negative: until stopped), down over
// releaseTime.
class InteractionObject : public Component {
  public:
    float reachTime = 0.3f;
    float holdTime = -1;
    float releaseTime = 0.2f;

    // The first target for this effector, or null.
    InteractionTarget* targetFor(FullBodyEffector effector) const;
};

}  // namespace engine
