/*
 * Starts IK interactions for a pair of hands or feet. Both public calls hand their own pair to
 * Run, which picks effector and object by part. RunHands first stops all interactions of the
 * system, so a pose that uses both pairs needs RunHands before RunFeet; the other order would stop
 * the feet again.
 */
#include "toolkit/props/body_interaction_pose.h"

#include "engine/assets/registrar.h"

namespace Tamsel {

static const engine::EnumRegistrar<SidePart> kSideParts("SidePart", {{"All", SidePart::All},
                                                                     {"Left", SidePart::Left},
                                                                     {"Right", SidePart::Right}});

static const auto kSide = engine::Registrar<BodyInteractionSide>("BodyInteractionSide")
                              .field("left", &BodyInteractionSide::left)
                              .field("leftObj", &BodyInteractionSide::leftObj)
                              .field("leftTarget", &BodyInteractionSide::leftTarget)
                              .field("right", &BodyInteractionSide::right)
                              .field("rightObj", &BodyInteractionSide::rightObj)
                              .field("rightTarget", &BodyInteractionSide::rightTarget);

static const auto kRegistration = engine::Registrar<BodyInteractionPose>("BodyInteractionPose")
                                      .field("headTarget", &BodyInteractionPose::headTarget)
                                      .field("handsTarget", &BodyInteractionPose::handsTarget)
                                      .field("feetTarget", &BodyInteractionPose::feetTarget);

bool BodyInteractionPose::Run(const BodyInteractionSide& side, SidePart part,
                              engine::InteractionSystem& system, bool interrupt) {
    switch (part) {
        case SidePart::Left:
            return system.startInteraction(side.leftEffector, side.leftObj.get(), interrupt);
        case SidePart::Right:
            return system.startInteraction(side.rightEffector, side.rightObj.get(), interrupt);
        case SidePart::All: {
            // Both are attempted even when the first fails.
            const bool left =
                system.startInteraction(side.leftEffector, side.leftObj.get(), interrupt);
            const bool right =
                system.startInteraction(side.rightEffector, side.rightObj.get(), interrupt);
            // Putting the two calls straight into this expression would skip the right limb
            // whenever the left returned false. With left false and right true the result is
            // false, although the right interaction has started.
            return left && right;
        }
    }
    // Reached for a value that is none of the enumerators, such as one cast from an integer;
    // nothing is started then.
    return false;
}

bool BodyInteractionPose::RunHands(SidePart part, engine::InteractionSystem& system,
                                   bool interrupt) {
    // This has to come before Run, or it would stop the interactions just started. It is not
    // undone when a start fails, so a false result can leave earlier interactions stopped.
    system.stopAll();
    return Run(handsTarget, part, system, interrupt);
}

bool BodyInteractionPose::RunFeet(SidePart part, engine::InteractionSystem& system,
                                  bool interrupt) {
    return Run(feetTarget, part, system, interrupt);
}

}  // namespace Tamsel
