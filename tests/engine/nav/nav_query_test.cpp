#include <gtest/gtest.h>

#include "tests/engine/nav/nav_test_scenes.h"

using namespace engine;
using namespace navtest;

namespace {

struct LQueries : ::testing::Test {
    NavScene s;
    void SetUp() override {
        NavBakeSettings settings;
        settings.agentRadius = 0.3f;
        ASSERT_TRUE(s.nav.bake(lFloor(), settings));
    }
};

}  // namespace

TEST_F(LQueries, PathTurnsAtTheInnerCornerOfTheL) {
    const Vec3 from(9, 0, 2), to(2, 0, 9);
    const NavPath path = s.nav.calculatePath(from, to);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(flatDistance(path.corners.front(), from), 0.01f);
    EXPECT_LT(flatDistance(path.corners.back(), to), 0.01f);
    // The straight line crosses the missing corner; the path bends round (4, 4) instead.
    bool nearInnerCorner = false;
    for (const Vec3& c : path.corners) nearInnerCorner |= flatDistance(c, Vec3(4, 0, 4)) < 0.8f;
    EXPECT_TRUE(nearInnerCorner);
    const float viaCorner = flatDistance(from, Vec3(4, 0, 4)) + flatDistance(Vec3(4, 0, 4), to);
    EXPECT_NEAR(path.length(), viaCorner, 0.5f);
    EXPECT_GT(path.length(), flatDistance(from, to) + 0.5f);
}

TEST_F(LQueries, PathEndsOffTheMeshFailOrFallShort) {
    EXPECT_EQ(s.nav.calculatePath(Vec3(9, 0, 2), Vec3(8, 0, 8)).status, NavPathStatus::Invalid);
    EXPECT_EQ(s.nav.calculatePath(Vec3(20, 0, 20), Vec3(2, 0, 9)).status, NavPathStatus::Invalid);
    // A wrong area mask has nothing to walk on.
    EXPECT_EQ(s.nav.calculatePath(Vec3(9, 0, 2), Vec3(2, 0, 9), navAreaMask(kNavJumpArea)).status,
              NavPathStatus::Invalid);
}

TEST_F(LQueries, SamplePositionFindsTheNearestGroundWithinTheRadius) {
    struct Case {
        Vec3 probe;
        float radius;
        uint32_t mask;
        bool found;
        Vec3 expected;
    };
    const Case cases[] = {
        {{2, 0, 2}, 0.1f, 1, true, {2, 0, 2}},         // on the floor
        {{2, 1.5f, 2}, 2.0f, 1, true, {2, 0, 2}},      // above it
        {{2, 1.5f, 2}, 1.0f, 1, false, {}},            // too far above
        {{8, 0, 6}, 2.0f, 1, false, {}},               // the missing corner, 2.3 from ground
        {{8, 0, 6}, 3.0f, 1, true, {8, 0, 3.7f}},      // the nearest ground is the leg's edge
        {{2, 0, 2}, 1.0f, navAreaMask(1), false, {}},  // ground of the wrong area
        {{2, 0, 2}, 1.0f, kNavAllAreas, true, {2, 0, 2}},
        {{2, 0, 2}, 1e30f, 1, true, {2, 0, 2}},  // a huge radius is still cheap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.probe.x << "," << c.probe.y << "," << c.probe.z << " r=" << c.radius);
        auto hit = s.nav.samplePosition(c.probe, c.radius, c.mask);
        ASSERT_EQ(hit.has_value(), c.found);
        if (!hit) continue;
        EXPECT_NEAR(glm::distance(hit->position, c.expected), 0.0f, 0.15f);
        EXPECT_NEAR(hit->distance, glm::distance(hit->position, c.probe), 1e-4f);
        EXPECT_LE(hit->distance, c.radius);
    }
}

TEST_F(LQueries, RaycastStopsAtTheEdgeOfTheMesh) {
    // Along the long leg: nothing in the way.
    auto clear = s.nav.raycast(Vec3(1, 0, 2), Vec3(8, 0, 2));
    ASSERT_TRUE(clear);
    EXPECT_FALSE(clear->hit);
    EXPECT_LT(flatDistance(clear->position, Vec3(8, 0, 2)), 0.01f);
    EXPECT_NEAR(clear->distance, 7.0f, 0.01f);

    // Diagonally across the missing corner: stopped at the long leg's far edge (z = 4 - r).
    auto blocked = s.nav.raycast(Vec3(9, 0, 2), Vec3(2, 0, 9));
    ASSERT_TRUE(blocked);
    EXPECT_TRUE(blocked->hit);
    EXPECT_NEAR(blocked->position.z, 3.7f, 0.15f);
    EXPECT_NEAR(blocked->position.y, 0.0f, 0.05f);
    EXPECT_LT(blocked->normal.z, -0.9f);  // the edge faces back against the ray
    EXPECT_FALSE(s.nav.raycast(Vec3(8, 0, 8), Vec3(1, 0, 1)));  // starts off the mesh
}

TEST(NavQueries, GroundIsFoundAtWhateverHeightItLies) {
    // Heights that are no whole number of cells above the level's lowest point once lay a
    // rounding error outside the mesh's bounds and were missed by a close probe.
    for (float height : {0.0f, 0.37f, -2.13f, 5.5f, 1.0f / 3.0f}) {
        SCOPED_TRACE(height);
        NavScene s;
        NavGeometry g;
        g.addBox(Vec3(5, height - 0.5f, 5), Vec3(5, 0.5f, 5));
        g.addBox(Vec3(5, height + 0.5f, 5), Vec3(1, 0.5f, 1));  // a block, for some height range
        ASSERT_TRUE(s.nav.bake(g));
        for (const Vec3& at : {Vec3(2, height, 2), Vec3(8, height + 0.01f, 3)}) {
            auto hit = s.nav.samplePosition(at, 0.05f, kNavAllAreas);
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->position.y, height, 0.03f);
        }
    }
}
