#pragma once
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Collider;

// What the motor concluded about one surface it touched (the ground under it or an obstacle
// it ran into). The controller may change it before the motor acts on it.
struct HitStabilityReport {
    bool isStable = false;
    // The surface normal just beside the hit point, away from the capsule's axis (inner) and
    // towards it (outer). At an edge the hit normal is rounded; these are the two faces.
    bool foundInnerNormal = false;
    Vec3 innerNormal{0, 1, 0};
    bool foundOuterNormal = false;
    Vec3 outerNormal{0, 1, 0};
    // The capsule hangs over the edge of stable ground (the inner side holds it, the outer
    // side is too steep or missing).
    bool ledgeDetected = false;
    // Distance across up from the capsule's axis to the hit point.
    float distanceFromLedge = 0;
    // Both sides are stable but meet at more than the allowed change of slope.
    bool denivelationExceeded = false;
    // The motor should stand here but not pull the capsule down onto the hit.
    bool snappingPrevented = false;
    // A step up onto this surface was found and taken.
    bool validStepDetected = false;
};

// The motor's view of the ground after its probe at the start of a step.
struct CharacterGroundingReport {
    bool foundAnyGround = false;
    bool isStableOnGround = false;
    bool snappingPrevented = false;
    Vec3 groundNormal{0, 1, 0};
    Vec3 innerGroundNormal{0, 1, 0};
    Vec3 outerGroundNormal{0, 1, 0};
    Vec3 groundPoint{0, 0, 0};
    Handle<Collider> groundCollider;
};

}  // namespace engine
