#pragma once
#include "engine/core/component.h"

namespace Tamsel {

struct BodySide {
    engine::Handle<engine::Transform> left;
    engine::Handle<engine::Transform> right;
};

// Where a body's head, hands and feet should go, set in the level editor for IK poses.
class BodyPose : public engine::Component {
  public:
    engine::Handle<engine::Transform> headTarget;
    BodySide handsTarget;
    BodySide footsTarget;
};

}  // namespace Tamsel
