#pragma once
#include "engine/core/math.h"
#include "engine/motor/grounding_report.h"

namespace engine {

// The rules by which a surface counts as ground the character can stand on.
struct StabilityRules {
    Vec3 up{0, 1, 0};
    float maxStableSlopeAngle = 60;  // degrees from up
    bool ledgeHandling = true;
    float maxStableDistanceFromLedge = 0.5f;
    float maxStableDenivelationAngle = 180;  // degrees between the two sides of an edge
};

// What the queries found at one hit: its (possibly rounded) normal and the faces beside it.
struct SurfaceSample {
    Vec3 normal{0, 1, 0};
    bool foundInnerNormal = false;
    Vec3 innerNormal{0, 1, 0};
    bool foundOuterNormal = false;
    Vec3 outerNormal{0, 1, 0};
    float distanceFromLedge = 0;
};

bool isStableNormal(const Vec3& normal, const StabilityRules& rules);

// Decides whether the character can stand on a surface and whether it is at a ledge:
// - without a ledge, the hit normal decides;
// - hanging over the edge of stable ground, the character stays stable up to
//   maxStableDistanceFromLedge from the edge and the motor must not snap it down there;
// - on an edge between two stable faces that differ by more than maxStableDenivelationAngle,
//   it stands but is not snapped either, so it can run off the crest of a ramp.
HitStabilityReport classifyHit(const SurfaceSample& sample, const StabilityRules& rules);

// The normal to report as the ground's: the hit normal where it is stable, the face the
// character hangs from where only the ledge rule holds it.
Vec3 effectiveGroundNormal(const SurfaceSample& sample, const HitStabilityReport& report,
                           const StabilityRules& rules);

}  // namespace engine
