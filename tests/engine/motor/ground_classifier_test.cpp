/*
 * Checks how a sampled ground contact is judged: whether it holds a character, whether it is a
 * ledge, and whether snapping is prevented. The helpers build samples by hand from angles and
 * distances, so no physics scene is needed. A table runs them through classifyHit under varied
 * rules; another test passes the resulting report on to effectiveGroundNormal, together with the
 * sample and rules it came from.
 */
#include "engine/motor/ground_classifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Unit normal of a face with this slope, leaning from +y towards +x: 0 gives (0, 1, 0) and 90
// gives (1, 0, 0), up to rounding.
Vec3 tilted(float degrees) {
    return {std::sin(glm::radians(degrees)), std::cos(glm::radians(degrees)), 0};
}

// All three normals agree, so nothing about the sample hints at an edge.
SurfaceSample face(float degrees) {
    SurfaceSample s;
    s.normal = s.innerNormal = s.outerNormal = tilted(degrees);
    s.foundInnerNormal = s.foundOuterNormal = true;
    return s;
}

// The rounded contact a capsule of radius 0.5 makes on the top edge of a step, with its axis
// beyond the edge: the step's top is the inner face, nothing is found on the outer side.
SurfaceSample stepEdge(float distanceFromLedge) {
    SurfaceSample s;
    // The lean's sine is distance over radius: 0.3 / 0.5 = 0.6, about 37 degrees. The distance
    // must not exceed 0.5, or asin gives NaN.
    s.normal = tilted(glm::degrees(std::asin(distanceFromLedge / 0.5f)));
    s.foundInnerNormal = true;
    s.innerNormal = {0, 1, 0};
    s.foundOuterNormal = false;
    s.distanceFromLedge = distanceFromLedge;
    return s;
}

struct Expect {
    bool stable, ledge, snappingPrevented;
};

// Sample and rules are held by value, so one sample can appear under different rules.
struct ClassifyCase {
    const char* name;
    SurfaceSample sample;
    StabilityRules rules;
    Expect expect;
};

}  // namespace

TEST(GroundClassifier, DecidesStabilityLedgesAndSnapping) {
    StabilityRules rules;  // 60 degrees, ledge distance 0.5
    StabilityRules noLedges = rules;
    noLedges.ledgeHandling = false;
    StabilityRules closeLedge = rules;
    // Puts the edge at 0.3 out of reach, while the default still accepts 0.46.
    closeLedge.maxStableDistanceFromLedge = 0.2f;
    StabilityRules sharpCrest = rules;
    // The crest's faces differ by 40 degrees, which is over this limit but passes under the
    // default.
    sharpCrest.maxStableDenivelationAngle = 30;

    SurfaceSample crest;  // flat top running into a 40 degree downhill
    // The contact normal lies halfway between the two faces. Both are below 60 degrees, so the
    // bend is not a ledge.
    crest.normal = tilted(20);
    crest.foundInnerNormal = crest.foundOuterNormal = true;
    crest.innerNormal = tilted(0);
    crest.outerNormal = tilted(40);
    crest.distanceFromLedge = 0.17f;

    // The outer face is found but steeper than 60 degrees, so it has to count as a ledge just like
    // an empty outer side.
    SurfaceSample cliffTop = stepEdge(0.45f);  // flat top over a 75 degree face
    cliffTop.foundOuterNormal = true;
    cliffTop.outerNormal = tilted(75);

    // The limit is inclusive, so 60 degrees still holds. Without ledge handling the rounded normal
    // alone decides, which makes the 0.46 edge unstable at about 67 degrees.
    std::vector<ClassifyCase> cases{
        {"flat", face(0), rules, {true, false, false}},
        {"30 degrees", face(30), rules, {true, false, false}},
        {"at the limit", face(60), rules, {true, false, false}},
        {"70 degrees", face(70), rules, {false, false, false}},
        {"wall", face(90), rules, {false, false, false}},
        {"overhanging a step a little", stepEdge(0.1f), rules, {true, true, true}},
        {"on the rounded edge of a step", stepEdge(0.46f), rules, {true, true, true}},
        {"too far over the edge", stepEdge(0.3f), closeLedge, {false, true, false}},
        {"edge without ledge handling", stepEdge(0.46f), noLedges, {false, false, false}},
        {"over a cliff top", cliffTop, rules, {true, true, true}},
        {"gentle crest", crest, rules, {true, false, false}},
        {"sharp crest", crest, sharpCrest, {true, false, true}},
    };
    for (const ClassifyCase& c : cases) {
        HitStabilityReport r = classifyHit(c.sample, c.rules);
        EXPECT_EQ(r.isStable, c.expect.stable) << c.name;
        EXPECT_EQ(r.ledgeDetected, c.expect.ledge) << c.name;
        EXPECT_EQ(r.snappingPrevented, c.expect.snappingPrevented) << c.name;
    }
}

TEST(GroundClassifier, GroundNormalIsTheFaceThatHoldsTheCharacter) {
    StabilityRules rules;
    SurfaceSample edge = stepEdge(0.46f);  // rounded normal about 67 degrees: not stable
    HitStabilityReport r = classifyHit(edge, rules);
    Vec3 n = effectiveGroundNormal(edge, r, rules);
    // The flat top's normal is expected; the rounded contact normal would have y of about 0.39.
    EXPECT_NEAR(n.y, 1.0f, 1e-6f);

    SurfaceSample slope = face(30);
    HitStabilityReport s = classifyHit(slope, rules);
    Vec3 m = effectiveGroundNormal(slope, s, rules);
    EXPECT_NEAR(m.x, slope.normal.x, 1e-6f);
}

TEST(GroundClassifier, RespectsAnyUpDirection) {
    StabilityRules rules;
    rules.up = {0, 0, 1};
    // The vector isn't unit length, and the angle is measured from rules.up: its cosine is 1 /
    // 1.118, about 0.89, above cos 60 = 0.5.
    EXPECT_TRUE(isStableNormal({0, 0.5f, 1}, rules));  // about 27 degrees
    EXPECT_FALSE(isStableNormal({0, 1, 0}, rules));
    // A zero normal has no direction and must be refused.
    EXPECT_FALSE(isStableNormal({0, 0, 0}, rules));
}
