/*
 * Checks how curves given by anchor points become sampled paths that can be queried by distance,
 * and how a component answers the same queries for an object in a scene. The plain path tests
 * build a curve, sample it through one shared helper and compare positions, directions and nearest
 * distances with values known from geometry. The component tests go through a runtime, so the
 * object's position, rotation and scale take part in the answers. Comparisons carry tolerances
 * because sampling only approximates the curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/path/bezier_path_component.h"
#include "engine/path/vertex_path.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

// Compares axis by axis, so the tolerance bounds each coordinate and not the distance between the
// two points.
void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A quarter turn lies between neighbours, going from +x towards +z. The circle test relies on this
// order when it checks the starting direction.
std::vector<Vec3> square(float radius, float y = 0) {
    return {{radius, y, 0}, {0, y, radius}, {-radius, y, 0}, {0, y, -radius}};
}

// The identity matrix leaves the anchors where they are, so expected values can be written in the
// curve's own coordinates.
VertexPath sample(const BezierPath& path) {
    return VertexPath(path, Mat4(1), 0.05f);
}

}  // namespace

TEST(VertexPath, StraightPathAnswersEveryEndRule) {
    VertexPath line = sample(BezierPath({{0, 0, 0}, {10, 0, 0}}));
    ASSERT_NEAR(line.length(), 10, 1e-3f);

    struct Case {
        EndOfPathInstruction rule;
        float distance;
        float x;
    };
    // On a length of 10, Loop wraps 13 to 13 - 10 = 3 and -1 to 9. Reverse runs back from the end,
    // so 13 gives 20 - 13 = 7, 23 gives 23 - 20 = 3 and -2 gives 2. Stop clamps to 0 and 10.
    const Case cases[] = {
        {EndOfPathInstruction::Loop, 4, 4},     {EndOfPathInstruction::Loop, 13, 3},
        {EndOfPathInstruction::Loop, -1, 9},    {EndOfPathInstruction::Reverse, 13, 7},
        {EndOfPathInstruction::Reverse, 23, 3}, {EndOfPathInstruction::Reverse, -2, 2},
        {EndOfPathInstruction::Stop, 13, 10},   {EndOfPathInstruction::Stop, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "rule " << static_cast<int>(c.rule) << " at " << c.distance);
        expectNear(line.pointAtDistance(c.distance, c.rule), {c.x, 0, 0});
        // The rotation looks along the path with world up kept.
        expectNear(line.rotationAtDistance(c.distance, c.rule) * kForward, {1, 0, 0});
        expectNear(line.rotationAtDistance(c.distance, c.rule) * kUp, {0, 1, 0});
    }
}

TEST(VertexPath, FourAnchorsOnAClosedPathMakeACircleThatMeetsItself) {
    const float r = 5;
    VertexPath circle = sample(BezierPath(square(r, 2), true));
    EXPECT_TRUE(circle.closed());
    EXPECT_NEAR(circle.length(), 2 * kPi * r, 2 * kPi * r * 0.005f);
    for (const Vec3& p : circle.points()) {
        EXPECT_NEAR(glm::length(Vec3(p.x, 0, p.z)), r, r * 0.01f);
        EXPECT_NEAR(p.y, 2, 1e-4f);
    }
    expectNear(circle.pointAtDistance(circle.length()), circle.pointAtDistance(0));
    // Leaving the first anchor towards the second.
    expectNear(circle.directionAtDistance(0), {0, 0, 1}, 1e-2f);
    // A flat loop never tilts its up vector.
    for (float d = 0; d < circle.length(); d += 1.3f)
        expectNear(circle.normalAtDistance(d), kUp, 1e-3f);
}

TEST(VertexPath, UpVectorsOfA3DLoopStayAcrossThePathAndMeetAtTheSeam) {
    BezierPath loop({{0, 0, 0}, {4, 3, 1}, {6, -2, 5}, {1, 4, 7}, {-3, 1, 2}}, true);
    VertexPath path = sample(loop);
    for (float d = 0; d < path.length(); d += 0.37f) {
        Vec3 t = path.directionAtDistance(d);
        Vec3 n = path.normalAtDistance(d);
        EXPECT_NEAR(glm::length(n), 1, 1e-3f);
        // A dot product of 0.02 between unit vectors is a little over one degree away from a right
        // angle.
        EXPECT_NEAR(glm::dot(t, n), 0, 2e-2f);
    }
    // Asks just short of the end, because the full length itself could wrap to the start and
    // compare that normal with itself.
    expectNear(path.normalAtDistance(path.length() - 1e-4f), path.normalAtDistance(0), 1e-2f);
    // The curve passes through every anchor.
    for (const Vec3& a : loop.anchors()) {
        expectNear(path.pointAtDistance(path.closestDistanceAlongPath(a)), a, 1e-3f);
    }
}

TEST(VertexPath, ClosestDistanceFindsTheNearestStretch) {
    VertexPath straight = sample(BezierPath({{0, 0, 0}, {10, 0, 0}}));
    EXPECT_NEAR(straight.closestDistanceAlongPath({3, 2, -1}), 3, 1e-3f);
    EXPECT_NEAR(straight.closestDistanceAlongPath({-4, 0, 0}), 0, 1e-4f);
    EXPECT_NEAR(straight.closestDistanceAlongPath({30, 0, 30}), straight.length(), 1e-4f);

    VertexPath line = sample(BezierPath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}));
    // Anywhere near the bend: no sampled distance lies nearer than the one found.
    for (Vec3 q : {Vec3(12, 0, 8), Vec3(9, 1, 1), Vec3(11, -2, 3)}) {
        float found = glm::distance(line.pointAtDistance(line.closestDistanceAlongPath(q)), q);
        // A brute force scan checks the search result; the small slack absorbs rounding.
        for (float d = 0; d <= line.length(); d += 0.01f) {
            EXPECT_GE(glm::distance(line.pointAtDistance(d, EndOfPathInstruction::Stop), q),
                      found - 1e-4f);
        }
    }
}

TEST(VertexPath, PathsWithoutASegmentAnswerWithoutFailing) {
    VertexPath empty = sample(BezierPath());
    EXPECT_EQ(empty.length(), 0);
    expectNear(empty.pointAtDistance(3), Vec3(0));
    EXPECT_EQ(empty.closestDistanceAlongPath({1, 1, 1}), 0);

    // One anchor cannot form a loop, so the request to close it is dropped, and any distance has
    // to give that anchor back.
    VertexPath single = sample(BezierPath({{1, 2, 3}}, true));
    EXPECT_FALSE(single.closed());
    EXPECT_EQ(single.length(), 0);
    expectNear(single.pointAtDistance(7, EndOfPathInstruction::Reverse), {1, 2, 3});
}

TEST(BezierPathComponent, QueriesFollowTheObjectAndReplacingThePathNotifies) {
    Runtime rt;
    SceneObject* o = rt.createObject("Path");
    auto* path = o->addComponent<BezierPathComponent>();
    int notified = 0;
    path->updated.add([&] { ++notified; });
    path->setPoints({{0, 0, 0}, {0, 0, 4}}, false);
    EXPECT_EQ(notified, 1);
    EXPECT_NEAR(path->length(), 4, 1e-3f);

    o->transform().setPosition({1, 0, 0});
    o->transform().setEulerAngles({0, 90, 0});
    o->transform().setLocalScale({2, 2, 2});
    EXPECT_EQ(notified, 1);
    EXPECT_NEAR(path->length(), 8, 1e-3f);
    // The local end (0, 0, 4) is scaled to (0, 0, 8), turned by 90 degrees about y to (8, 0, 0)
    // and moved to (9, 0, 0).
    expectNear(path->pointAtDistance(8, EndOfPathInstruction::Stop), {9, 0, 0});
    expectNear(path->rotationAtDistance(2) * kForward, {1, 0, 0});
    // Distances are in world units: the path starts at x = 1, so x = 5 lies 4 along it, and the
    // height of 3 drops out.
    EXPECT_NEAR(path->closestDistanceAlongPath({5, 3, 0}), 4, 1e-3f);
}

TEST(BezierPathComponent, FieldsSetBeforeCreationBuildThePath) {
    Runtime rt;
    SceneObject* o = rt.createObject("Path");
    {
        // The fields are filled in while the batch is open; it closes with this block, before the
        // path is read.
        Runtime::CreationBatch batch(rt);
        auto* path = o->addComponent<BezierPathComponent>();
        path->points = square(2);
        path->closed = true;
    }
    auto* path = o->getComponent<BezierPathComponent>();
    EXPECT_TRUE(path->bezierPath().closed());
    EXPECT_EQ(path->bezierPath().segmentCount(), 4);
    // Radius 2 gives a circumference of 4 pi, about 12.57.
    EXPECT_NEAR(path->length(), 4 * kPi, 0.05f);
}
