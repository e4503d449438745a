// What level files may say about hinges (a lock door swinging on its spring).
#include "engine/assets/registrar.h"
#include "engine/physics/joints/hinge_joint.h"

namespace engine {
namespace {

// Objects at namespace scope in one file are built in the order they stand, so the two plain
// structs are registered before the hinge. Their fields are bound by member pointer, with no
// setter between.
const auto kSpring = Registrar<JointSpring>("JointSpring")
                         .field("spring", &JointSpring::spring)
                         .field("damper", &JointSpring::damper)
                         .field("targetPosition", &JointSpring::targetPosition);
// The key string is separate from the member: renaming the member leaves level files alone, while
// changing the string changes what they must say.
const auto kLimits = Registrar<JointLimits>("JointLimits")
                         .field("min", &JointLimits::min)
                         .field("max", &JointLimits::max)
                         .field("bounciness", &JointLimits::bounciness);

// Everything here is bound to a setter, so a loaded value takes the same path as one set from
// code.
const auto kHinge = Registrar<HingeJoint>("HingeJoint")
                        .property("anchor", &HingeJoint::setAnchor)
                        .property("axis", &HingeJoint::setAxis)
                        .property("spring", &HingeJoint::setSpring)
                        .property("useSpring", &HingeJoint::setUseSpring)
                        .property("limits", &HingeJoint::setLimits)
                        .property("useLimits", &HingeJoint::setUseLimits);

}  // namespace
}  // namespace engine
