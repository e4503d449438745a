/*
 * Checks the velocity side of collision response: clipping a velocity against a set of planes,
 * turning a heading into a tangent of the ground, and choosing the normal that an obstruction
 * presents to a mover. Clipping is tested first with hand-computed cases and then with random
 * planes against the properties that define a projection. Planes here carry just a normal and the
 * clip flag, since distances play no part in these checks.
 */
#include "engine/motor/velocity_clip.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace engine;

namespace {

// Normalizing lets the cases give directions of any non-zero length, such as {-1, 1, 0}.
CollisionPlane plane(Vec3 n) {
    CollisionPlane p;
    p.normal = glm::normalize(n);
    return p;
}

void expectNear(const Vec3& a, const Vec3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

struct ClipCase {
    const char* name;
    Vec3 v;
    std::vector<CollisionPlane> planes;
    Vec3 expected;
};

}  // namespace

TEST(VelocityClip, RemovesOnlyWhatMovesIntoThePlanes) {
    // The velocity {1, 0, 0} runs straight into this plane, so it comes through unchanged only if
    // the flag is honoured.
    CollisionPlane ignored = plane({-1, 0, 0});
    ignored.clipVelocity = false;
    // In the floor and ramp case, clipping {1, -1, 0} by the floor alone gives {1, 0, 0}, and
    // clipping that by the ramp gives {0.5, 0.5, 0}, which climbs. Solving both planes together
    // leaves zero, the closest velocity that enters neither.
    std::vector<ClipCase> cases{
        {"no planes", {1, -2, 3}, {}, {1, -2, 3}},
        {"moving away", {0, 1, 1}, {plane({0, 1, 0})}, {0, 1, 1}},
        {"landing on a floor", {2, -5, 1}, {plane({0, 1, 0})}, {2, 0, 1}},
        {"into a corner", {1, 0, 1}, {plane({-1, 0, 0}), plane({0, 0, -1})}, {0, 0, 0}},
        {"along the crease of two walls",
         {-1, 2, -1},
         {plane({1, 0, 0}), plane({0, 0, 1})},
         {0, 2, 0}},
        // One plane after the other would turn this into a climb up the ramp.
        {"down into a floor and ramp",
         {1, -1, 0},
         {plane({0, 1, 0}), plane({-1, 1, 0})},
         {0, 0, 0}},
        {"acute wedge", {1, 0, 0.1f}, {plane({-1, 0, 0.2f}), plane({-1, 0, -0.2f})}, {0, 0, 0}},
        {"plane without clipping", {1, 0, 0}, {ignored}, {1, 0, 0}},
    };
    for (const ClipCase& c : cases) expectNear(clipVector(c.v, c.planes), c.expected, c.name);
}

TEST(VelocityClip, IsTheProjectionOntoTheAllowedCone) {
    // For any planes, the result must be allowed, no longer than the input, and the
    // removed part must be orthogonal to what is kept (the mark of a projection onto a cone).
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<CollisionPlane> planes;
        int count = 1 + trial % 5;
        for (int i = 0; i < count; ++i) planes.push_back(plane({u(gen), u(gen), u(gen)}));
        Vec3 v{u(gen) * 4, u(gen) * 4, u(gen) * 4};
        Vec3 c = clipVector(v, planes);
        std::string what = "trial " + std::to_string(trial);
        for (const CollisionPlane& p : planes) EXPECT_GE(glm::dot(c, p.normal), -1e-4f) << what;
        EXPECT_LE(glm::length(c), glm::length(v) + 1e-4f) << what;
        // For example, {2, -5, 1} on a floor keeps {2, 0, 1} and loses {0, -5, 0}, whose dot
        // product is zero.
        EXPECT_NEAR(glm::dot(v - c, c), 0.0f, 1e-3f) << what;
    }
}

TEST(VelocityClip, TangentKeepsHeadingOnTheSurface) {
    Vec3 up{0, 1, 0};
    // The normal leans towards -z, so the ground rises towards +z.
    Vec3 ramp =
        glm::normalize(Vec3{0, std::cos(glm::radians(30.0f)), -std::sin(glm::radians(30.0f))});
    Vec3 t = directionTangentToSurface({0, 0, 1}, ramp, up);
    expectNear(t, {0, std::sin(glm::radians(30.0f)), std::cos(glm::radians(30.0f))}, "up the ramp");
    // The input has length 3 but the expected tangent has length 1: the result carries direction,
    // not speed.
    expectNear(directionTangentToSurface({0, 0, -3}, ramp, up),
               {0, -std::sin(glm::radians(30.0f)), -std::cos(glm::radians(30.0f))},
               "down the ramp");
    expectNear(directionTangentToSurface({1, 0, 0}, ramp, up), {1, 0, 0}, "across the ramp");
    // A direction parallel to up has no horizontal part to follow, so the result is zero rather
    // than a normalized zero vector.
    expectNear(directionTangentToSurface({0, 2, 0}, ramp, up), {0, 0, 0}, "no heading");
}

TEST(VelocityClip, GroundedMoversSlideAlongSteepWallsHorizontally) {
    Vec3 up{0, 1, 0};
    Vec3 steep =
        glm::normalize(Vec3{-std::sin(glm::radians(70.0f)), std::cos(glm::radians(70.0f)), 0});
    // Clipping {1, 0, 0} by the raw steep normal would leave an upward part of about 0.32. The
    // flattened normal leaves none, so a grounded mover cannot climb the wall by walking into it.
    expectNear(obstructionNormal(steep, up, up, true, false), {-1, 0, 0}, "flattened");
    expectNear(obstructionNormal(steep, up, up, false, false), steep, "in the air");
    expectNear(obstructionNormal(steep, up, up, true, true), steep, "stable hit");
    expectNear(obstructionNormal({0, -1, 0}, up, up, true, false), {0, -1, 0}, "ceiling");
    // On a slope the slide plane still stands vertical, along the wall's foot.
    Vec3 slope =
        glm::normalize(Vec3{0, std::cos(glm::radians(20.0f)), std::sin(glm::radians(20.0f))});
    Vec3 n = obstructionNormal({-1, 0, 0}, slope, up, true, false);
    // The normal is level with respect to up, not to the tilted ground normal.
    EXPECT_NEAR(glm::dot(n, up), 0.0f, 1e-5f);
    EXPECT_GT(glm::dot(n, Vec3{-1, 0, 0}), 0.99f);
}
