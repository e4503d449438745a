// The ground stage of a motor step: probing, snapping and the judgement of surfaces.
#include <algorithm>

#include "engine/motor/character_motor.h"
#include "engine/motor/motor_tuning.h"
#include "engine/physics/collider.h"

namespace engine {

using namespace motor_tuning;

SurfaceSample CharacterMotor::sampleSurface(const MotorHit& hit, const Vec3& atPosition) {
    Vec3 up = characterUp();
    SurfaceSample s;
    s.normal = hit.normal;
    Vec3 toAxis = atPosition - hit.point;
    // Dropping the part along up leaves the sideways distance from the hit to the capsule's axis.
    toAxis -= up * glm::dot(toAxis, up);
    float d = glm::length(toAxis);
    s.distanceFromLedge = d;
    // Directly under the axis there is no sideways direction to probe, so both sides take the
    // hit's own normal.
    if (d < 1e-3f) {
        s.foundInnerNormal = s.foundOuterNormal = true;
        s.innerNormal = s.outerNormal = hit.normal;
        return s;
    }
    Vec3 towardsAxis = toAxis / d;
    auto side = [&](const Vec3& offset, Vec3& normal) {
        MotorHit h;
        Vec3 base = hit.point + offset;
        if (!queries_.raycast(base + up * kSideProbeHeight, base - up * kSideProbeHeight, h)) {
            return false;
        }
        normal = h.normal;
        return true;
    };
    // Inner lies beyond the hit, away from the axis, and outer lies under the capsule. With the
    // axis at x = 0 and a hit at x = 0.3, inner is probed past 0.3 and outer short of it; a
    // capsule hanging over an edge finds only the inner side.
    s.foundInnerNormal = side(-towardsAxis * kSideProbeOffset, s.innerNormal);
    s.foundOuterNormal = side(towardsAxis * kSideProbeOffset, s.outerNormal);
    return s;
}

// Callers must test live() afterwards, because the controller callback can switch the motor off.
// Without ledges no rays are cast, and both sides count as found with the hit's normal.
HitStabilityReport CharacterMotor::judgeHit(const MotorHit& hit, const Vec3& atPosition,
                                            bool withLedges) {
    StabilityRules rules = stabilityRules();
    SurfaceSample sample;
    if (withLedges && rules.ledgeHandling) {
        sample = sampleSurface(hit, atPosition);
    } else {
        sample.normal = sample.innerNormal = sample.outerNormal = hit.normal;
        sample.foundInnerNormal = sample.foundOuterNormal = true;
    }
    HitStabilityReport report = classifyHit(sample, rules);
    if (CharacterController* c = controller(); c && hit.collider) {
        c->processHitStabilityReport(*hit.collider, hit.normal, hit.point, atPosition, rotation_,
                                     report);
    }
    return report;
}

void CharacterMotor::probeGround() {
    // Cleared first, so every early return below leaves the character without ground.
    grounding_ = {};
    groundHit_ = {};
    if (mustUnground()) return;

    Vec3 up = characterUp();
    float reach = kGroundReach + std::max(0.0f, settings_.groundDetectionExtraDistance);
    bool snapping = settings_.groundSnapping && lastGrounding_.isStableOnGround;
    // With reach 0.1 and step height 0.4, a character that stood stably last step probes 0.4 down
    // and follows stairs; a falling one probes 0.1.
    float distance = snapping ? std::max(reach, settings_.maxStepHeight) : reach;

    // Sweep down; on a surface too steep to stand on, slide along it once more, so a capsule
    // wedged between a steep face and the floor still finds the floor.
    Vec3 probe = position_;
    Vec3 dir = -up;
    float left = distance;
    bool found = false;
    MotorHit ground;
    HitStabilityReport report;
    for (int i = 0; i < 2 && left > kMinMove; ++i) {
        MotorHit hit;
        if (!queries_.sweep(probe, rotation_, dir * left, hit)) break;
        if (!live()) return;
        // Stops a skin width short of the surface, and never moves backwards when the hit is
        // closer than that.
        float advance = std::max(0.0f, hit.distance - settings_.skinWidth);
        probe += dir * advance;
        left -= advance;
        report = judgeHit(hit, probe, true);
        if (!live()) return;
        ground = hit;
        found = true;
        if (report.isStable) break;
        // Removes the part of dir going into the surface: straight down against normal (0.8, 0.6,
        // 0) becomes (0.48, -0.64, 0), normalised to (0.6, -0.8, 0).
        dir -= hit.normal * glm::dot(dir, hit.normal);
        float len = glm::length(dir);
        // The surface faces the probe squarely, so no direction is left to slide in.
        if (len < 1e-3f) break;
        dir /= len;
    }
    if (!found) return;

    // Measured along up because the second sweep may also have moved the probe sideways.
    float drop = glm::dot(position_ - probe, up);
    bool withinReach = drop <= reach + 1e-5f;
    // Snapping reaches further down. Over a ledge it holds the character level instead of
    // pulling it down the rounded edge, until the capsule is past the edge.
    bool stable = report.isStable && (withinReach || snapping);
    // Unstable ground beyond the normal reach counts as no ground at all.
    if (!withinReach && !stable) return;

    StabilityRules rules = stabilityRules();
    SurfaceSample sample;
    sample.normal = ground.normal;
    grounding_.foundAnyGround = true;
    grounding_.isStableOnGround = stable;
    grounding_.snappingPrevented = report.snappingPrevented;
    grounding_.groundNormal = effectiveGroundNormal(sample, report, rules);
    grounding_.innerGroundNormal = report.foundInnerNormal ? report.innerNormal : up;
    grounding_.outerGroundNormal = report.foundOuterNormal ? report.outerNormal : up;
    grounding_.groundPoint = ground.point;
    grounding_.groundCollider = ground.collider;
    groundHit_ = ground;
    // When snapping is prevented the ground is still recorded, but the character keeps its height.
    if (stable && !report.snappingPrevented) position_ = probe;

    // Called last, so the callback sees the finished grounding and position; simulate() tests
    // live() on return.
    if (CharacterController* c = controller(); c && ground.collider) {
        c->onGroundHit(*ground.collider, ground.normal, ground.point, report);
    }
}

}  // namespace engine
