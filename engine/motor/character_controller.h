#pragma once
#include "engine/core/math.h"
#include "engine/motor/grounding_report.h"

namespace engine {

class Collider;

// The brain of a character motor: the motor asks it for rotation and velocity every physics
// step and tells it what it met. Calls arrive in this order within one step:
//   beforeCharacterUpdate
//   (overlaps resolved)      isColliderValidForCollisions for each new collider met,
//                            onDiscreteCollisionDetected for each collider the capsule was in
//   (ground probed)          isColliderValidForCollisions, processHitStabilityReport, onGroundHit
//   postGroundingUpdate
//   updateRotation
//   updateVelocity
//   (movement)               per obstacle hit: isColliderValidForCollisions (once per collider
//                            and step), processHitStabilityReport, onMovementHit
//   afterCharacterUpdate
// Colliders for which isColliderValidForCollisions returns false are passed through.
class CharacterController {
public:
    virtual ~CharacterController() = default;

    virtual void beforeCharacterUpdate(float /*deltaTime*/) {}
    // The grounding report is fresh; the previous step's is still readable.
    virtual void postGroundingUpdate(float /*deltaTime*/) {}
    virtual void updateRotation(Quat& currentRotation, float deltaTime) = 0;
    virtual void updateVelocity(Vec3& currentVelocity, float deltaTime) = 0;
    virtual void afterCharacterUpdate(float /*deltaTime*/) {}

    // Asked once per step for every collider the motor's queries come near.
    virtual bool isColliderValidForCollisions(Collider& /*collider*/) { return true; }
    virtual void onGroundHit(Collider& /*collider*/, const Vec3& /*normal*/, const Vec3& /*point*/,
                             const HitStabilityReport& /*report*/) {}
    virtual void onMovementHit(Collider& /*collider*/, const Vec3& /*normal*/,
                               const Vec3& /*point*/, const HitStabilityReport& /*report*/) {}
    // May change the report before the motor acts on it.
    virtual void processHitStabilityReport(Collider& /*collider*/, const Vec3& /*normal*/,
                                           const Vec3& /*point*/, const Vec3& /*atPosition*/,
                                           const Quat& /*atRotation*/,
                                           HitStabilityReport& /*report*/) {}
    // The capsule was found overlapping this collider at the start of a step.
    virtual void onDiscreteCollisionDetected(Collider& /*collider*/) {}
};

}  // namespace engine
