#pragma once
#include "engine/core/math.h"
#include "engine/motor/grounding_report.h"

namespace engine {

class Collider;

// The brain of a character motor: the motor asks it for rotation and velocity every physics
// step and tells it what it met. Calls arrive in this order within one step:
//   beforeCharacterUpdate
//   (overlaps resolved)  onDiscreteCollisionDetected for each collider the capsule was in
//   (ground probed)      processHitStabilityReport, then onGroundHit when ground was found
//   postGroundingUpdate
//   updateRotation
//   updateVelocity
//   (movement)           per obstacle in the way: processHitStabilityReport (also for the
//                        landing of a step up), then onMovementHit
//   afterCharacterUpdate
// isColliderValidForCollisions comes first for every collider a stage's queries come near,
// once per collider and step; colliders it refuses are passed through and never reported.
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
