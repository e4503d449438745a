/*
 * Registers BodyPose and its BodySide pairs under their field names, so that the head, hand and
 * foot transforms can be filled from asset data; there is no run-time behaviour here.
 */
#include "toolkit/props/body_pose.h"

#include "engine/assets/registrar.h"

namespace Tamsel {

static const auto kSide = engine::Registrar<BodySide>("BodySide")
                              .field("left", &BodySide::left)
                              .field("right", &BodySide::right);

static const auto kRegistration = engine::Registrar<BodyPose>("BodyPose")
                                      .field("headTarget", &BodyPose::headTarget)
                                      .field("handsTarget", &BodyPose::handsTarget)
                                      .field("footsTarget", &BodyPose::footsTarget);

}  // namespace Tamsel
