/*
 * Checks both directions of the builder's work: turning child points into a path, and replacing
 * the children with new points to be placed. Build reads the children, so they must be in position
 * before it is called. Both calls act at once, and no frame is run in these tests.
 */
#include "toolkit/props/path_builder.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "toolkit/props/target_pose.h"

using namespace engine;
using namespace Tamsel;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(PathBuilder, BuildLaysAPathThroughTheChildrenAndMovesTheObjectToTheOrigin) {
    Runtime rt;
    SceneObject* o = rt.createObject("Track");
    o->transform().setPosition({3, 1, -2});
    const std::vector<Vec3> world = {{3, 1, 0}, {8, 1, 2}, {12, 3, 9}};
    for (const Vec3& p : world) {
        // The points are set in world space under a parent at (3, 1, -2), so the first one has the
        // local position (0, 0, 2).
        rt.createObject("Point", &o->transform())->transform().setPosition(p);
    }
    auto* builder = o->addComponent<PathBuilder>();
    builder->Build();

    ASSERT_TRUE(builder->pathComponent);
    EXPECT_EQ(builder->pathComponent.get(), o->getComponent<BezierPathComponent>());
    expectNear(o->transform().position(), Vec3(0));
    BezierPathComponent& path = *builder->pathComponent;
    EXPECT_FALSE(path.bezierPath().closed());
    for (size_t i = 0; i < world.size(); ++i) {
        // Moving the parent to the origin would alone shift each child by (-3, -1, 2); their world
        // positions must be kept.
        expectNear(o->transform().child(static_cast<int>(i))->position(), world[i]);
        // Finds the distance nearest to the point and reads the path there. Getting the point back
        // proves that the curve passes through it, not just near it.
        expectNear(path.pointAtDistance(path.closestDistanceAlongPath(world[i]),
                                        EndOfPathInstruction::Stop),
                   world[i]);
    }
    expectNear(path.pointAtDistance(0), world.front());
    // At the full length a rule that wraps round would give the start again, so Stop is asked for.
    expectNear(path.pointAtDistance(path.length(), EndOfPathInstruction::Stop), world.back());
}

TEST(PathBuilder, BuildWithoutChildrenWarnsAndKeepsThePath) {
    Runtime rt;
    SceneObject* o = rt.createObject("Track");
    auto* path = o->addComponent<BezierPathComponent>();
    path->setPoints({{0, 0, 0}, {5, 0, 0}}, false);
    ScopedLogCapture cap;
    o->addComponent<PathBuilder>()->Build();
    EXPECT_TRUE(cap->contains("No point in child"));
    EXPECT_TRUE(cap->contains("<color=#FF0000>"));
    // The length of 5 shows that the earlier points are still in use.
    EXPECT_NEAR(path->length(), 5, 1e-3f);
}

TEST(PathBuilder, SetPointsReplacesTheChildrenWithFreshPoints) {
    struct Case {
        int points;
        bool warns;
        int children;
    };
    // Fewer than two points brings a warning but does not stop the call: 1 still makes one child,
    // and 0 just clears the old ones.
    const Case cases[] = {{0, true, 0}, {1, true, 1}, {2, false, 2}, {5, false, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points");
        Runtime rt;
        SceneObject* o = rt.createObject("Track");
        // A handle, unlike a plain pointer, can be tested after its object is gone.
        Handle<SceneObject> old = rt.createObject("Old", &o->transform());
        auto* builder = o->addComponent<PathBuilder>();
        builder->points = c.points;
        ScopedLogCapture cap;
        builder->SetPoints();

        EXPECT_FALSE(old);  // gone at once, not at the end of the frame
        EXPECT_EQ(cap->contains("Points less 2"), c.warns);
        ASSERT_EQ(o->transform().childCount(), c.children);
        for (Transform* child : o->transform().children()) {
            EXPECT_EQ(child->object().name(), "Point");
            EXPECT_NE(child->object().getComponent<TargetPose>(), nullptr);
        }
    }
}
