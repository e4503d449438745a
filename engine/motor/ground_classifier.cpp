/*
 * Judges one touched surface from its hit normal and the faces on either side of it. classifyHit
 * turns a sample into a report, and effectiveGroundNormal reads that report with the same sample
 * and rules. No state is kept between calls.
 */
#include "engine/motor/ground_classifier.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

float angleBetweenDegrees(const Vec3& a, const Vec3& b) {
    // Rounding can push the dot product of unit vectors just past 1, where acos returns NaN.
    float c = std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f);
    return std::acos(c) / kDegToRad;
}
}  // namespace

bool isStableNormal(const Vec3& normal, const StabilityRules& rules) {
    float len = glm::length(normal);
    if (len < 1e-6f) return false;
    // A hair of tolerance so that a slope at exactly the limit counts as stable.
    float cosLimit = std::cos(rules.maxStableSlopeAngle * kDegToRad);
    // Only normal is normalized here, so rules.up must already have unit length.
    return glm::dot(normal / len, rules.up) >= cosLimit - 1e-5f;
}

HitStabilityReport classifyHit(const SurfaceSample& sample, const StabilityRules& rules) {
    HitStabilityReport r;
    r.foundInnerNormal = sample.foundInnerNormal;
    r.innerNormal = sample.innerNormal;
    r.foundOuterNormal = sample.foundOuterNormal;
    r.outerNormal = sample.outerNormal;
    r.distanceFromLedge = sample.distanceFromLedge;

    bool hitStable = isStableNormal(sample.normal, rules);
    if (!rules.ledgeHandling) {
        r.isStable = hitStable;
        return r;
    }

    // A face that was not found counts as unstable, so stable ground ending in empty air is a
    // ledge too.
    bool innerStable = sample.foundInnerNormal && isStableNormal(sample.innerNormal, rules);
    bool outerStable = sample.foundOuterNormal && isStableNormal(sample.outerNormal, rules);
    r.ledgeDetected = innerStable && !outerStable;
    if (r.ledgeDetected) {
        // Distance alone decides here: with a limit of 0.5, a distance of 0.4 stands and 0.6 does
        // not, even if the hit normal is stable.
        r.isStable = sample.distanceFromLedge <= rules.maxStableDistanceFromLedge;
        r.snappingPrevented = r.isStable;
        return r;
    }

    r.isStable = hitStable;
    if (innerStable && outerStable &&
        angleBetweenDegrees(sample.innerNormal, sample.outerNormal) >
            rules.maxStableDenivelationAngle) {
        r.denivelationExceeded = true;
        r.snappingPrevented = r.isStable;
    }
    return r;
}

Vec3 effectiveGroundNormal(const SurfaceSample& sample, const HitStabilityReport& report,
                           const StabilityRules& rules) {
    if (report.isStable && !isStableNormal(sample.normal, rules) && report.foundInnerNormal) {
        return report.innerNormal;
    }
    return sample.normal;
}

}  // namespace engine
