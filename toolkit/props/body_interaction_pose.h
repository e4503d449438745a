#pragma once
#include "engine/anim/ik/ik_effector.h"
#include "engine/anim/ik/interaction_object.h"
#include "engine/anim/ik/interaction_system.h"
#include "engine/core/component.h"

namespace Tamsel {

enum class SidePart { All = 0, Left = 1, Right = 2 };

// The interaction objects a pose reaches for with one pair of limbs.
struct BodyInteractionSide {
    engine::Handle<engine::Transform> left;
    engine::Handle<engine::InteractionObject> leftObj;
    engine::Handle<engine::InteractionTarget> leftTarget;
    engine::FullBodyEffector leftEffector = engine::FullBodyEffector::Body;
    engine::Handle<engine::Transform> right;
    engine::Handle<engine::InteractionObject> rightObj;
    engine::Handle<engine::InteractionTarget> rightTarget;
    engine::FullBodyEffector rightEffector = engine::FullBodyEffector::Body;
};

// A pose held through the IK interaction system: hands and feet reach for interaction
// objects placed in the level.
class BodyInteractionPose : public engine::Component {
  public:
    engine::Handle<engine::Transform> headTarget;
    BodyInteractionSide handsTarget;
    BodyInteractionSide feetTarget;

    // Stops every interaction of the system, then starts the hands' ones for the part; true
    // when everything asked for started.
    bool RunHands(SidePart part, engine::InteractionSystem& system, bool interrupt);
    // The same for the feet, leaving running interactions alone.
    bool RunFeet(SidePart part, engine::InteractionSystem& system, bool interrupt);

  private:
    static bool Run(const BodyInteractionSide& side, SidePart part,
                    engine::InteractionSystem& system, bool interrupt);
};

}  // namespace Tamsel
