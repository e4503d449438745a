#pragma once
#include <limits>

namespace engine {

// Angle limits in degrees.
struct JointLimits {
    float min = 0;
    float max = 0;
    float bounciness = 0;
};

// Pulls a joint towards a target angle (degrees) with a torque of spring per radian of error,
// damped by damper per radian per second.
struct JointSpring {
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;
};

// Drives a joint at a target speed (degrees per second) with at most the given torque.
struct JointMotor {
    float targetVelocity = 0;
    float force = 0;
};

// One-sided limit: a distance, or an angle in degrees.
struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;
};

// A spring drive for one degree of freedom of a configurable joint.
struct JointDrive {
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = std::numeric_limits<float>::infinity();
};

}  // namespace engine
