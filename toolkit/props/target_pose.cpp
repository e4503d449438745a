/*
 * Saves the world position at start-up and writes it back on Reset. Rotation and scale are not
 * restored, and a Reset before onStart uses whatever oldPosition holds by then.
 */
#include "toolkit/props/target_pose.h"

#include "engine/assets/registrar.h"

namespace Tamsel {

static const auto kRegistration = engine::Registrar<TargetPose>("TargetPose")
                                      .field("radius", &TargetPose::radius)
                                      .field("offset", &TargetPose::offset)
                                      .field("oldPosition", &TargetPose::oldPosition);

void TargetPose::onStart() {
    oldPosition = transform().position();
}

void TargetPose::Reset() {
    transform().setPosition(oldPosition);
}

}  // namespace Tamsel
