#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/nav/nav_layer_cache.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_baker.h"
#include "tests/engine/nav/nav_test_scenes.h"

using namespace engine;
using namespace navtest;

TEST(NavBake, LFloorTriangulationCoversTheErodedFloor) {
    NavScene s;
    NavBakeSettings settings;
    settings.agentRadius = 0.5f;
    ASSERT_TRUE(s.nav.bake(lFloor(), settings));
    ASSERT_TRUE(s.nav.hasMesh());

    const NavTriangulation tri = s.nav.triangulation();
    ASSERT_FALSE(tri.indices.empty());
    EXPECT_EQ(tri.indices.size(), tri.areas.size() * 3);
    // Shrinking the L by r loses r along its 40 units of border and gains r^2 at each of
    // its four net convex corners; voxels leave about a cell of slack along the border.
    const float r = settings.agentRadius;
    const float expected = 64.0f - 40.0f * r + 4.0f * r * r;
    EXPECT_NEAR(tri.surfaceArea(), expected, 40.0f * settings.cellSize);

    for (const Vec3& v : tri.vertices) {
        EXPECT_NEAR(v.y, 0.0f, 2 * settings.cellHeight);
        // Nothing inside the L's missing corner, nor within the border strip.
        EXPECT_FALSE(v.x > 4 + r + settings.cellSize && v.z > 4 + r + settings.cellSize);
        EXPECT_GE(v.x, r - settings.cellSize);
        EXPECT_GE(v.z, r - settings.cellSize);
    }
}

TEST(NavBake, BadSettingsAndUnusableGeometryFailWithTheReason) {
    struct Case {
        const char* name;
        void (*edit)(NavBakeSettings&);
        const char* reason;
    };
    const Case cases[] = {
        {"zero cell", [](NavBakeSettings& s) { s.cellSize = 0; }, "cellSize"},
        {"nan height", [](NavBakeSettings& s) { s.agentHeight = std::nanf(""); }, "agentHeight"},
        {"huge tile", [](NavBakeSettings& s) { s.tileSize = 400; }, "tileSize"},
        {"steep slope", [](NavBakeSettings& s) { s.agentMaxSlope = 120; }, "agentMaxSlope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavScene s;
        ScopedLogCapture log;
        NavBakeSettings settings;
        c.edit(settings);
        EXPECT_FALSE(s.nav.bake(lFloor(), settings));
        EXPECT_FALSE(s.nav.hasMesh());
        EXPECT_TRUE(log->contains("Navigation mesh bake failed"));
        EXPECT_TRUE(log->contains(c.reason));
    }

    // A stray vertex far away would ask for a grid of billions of cells.
    NavScene s;
    ScopedLogCapture log;
    NavGeometry g = lFloor();
    g.addTriangle(Vec3(1e9f, 0, 1e9f), Vec3(1e9f + 1, 0, 1e9f), Vec3(1e9f, 0, 1e9f + 1));
    EXPECT_FALSE(s.nav.bake(g));
    EXPECT_TRUE(log->contains("too wide"));
}

TEST(NavBake, LevelWithoutGroundHasNoMeshAndQueriesFail) {
    NavScene s;
    ScopedLogCapture log;
    NavGeometry steep;  // a wall alone: nothing to walk on
    steep.addBox(Vec3(0, 1, 0), Vec3(0.1f, 1, 2));
    EXPECT_TRUE(s.nav.bake(steep));
    EXPECT_FALSE(s.nav.hasMesh());
    EXPECT_TRUE(log->contains("no walkable ground"));
    EXPECT_TRUE(s.nav.bake(NavGeometry{}));
    EXPECT_FALSE(s.nav.hasMesh());

    EXPECT_FALSE(s.nav.samplePosition(Vec3(0), 100, kNavAllAreas));
    EXPECT_EQ(s.nav.calculatePath(Vec3(0), Vec3(1, 0, 1)).status, NavPathStatus::Invalid);
    EXPECT_FALSE(s.nav.raycast(Vec3(0), Vec3(1, 0, 1)));
    EXPECT_TRUE(s.nav.triangulation().indices.empty());
}

TEST(NavBake, AreasSelectWhereSamplingFindsGround) {
    // Left half walkable, right half "Jump", a strip of "Not Walkable" between them.
    NavGeometry g;
    addFloor(g, 0, 0, 4, 4, kNavWalkableArea);
    addFloor(g, 4, 0, 5, 4, kNavNotWalkableArea);
    addFloor(g, 5, 0, 9, 4, kNavJumpArea);
    NavScene s;
    NavBakeSettings settings;
    settings.agentRadius = 0.2f;
    ASSERT_TRUE(s.nav.bake(g, settings));

    const Vec3 onWalkable(2, 0, 2), onJump(7, 0, 2), onGap(4.5f, 0, 2);
    auto walk = s.nav.samplePosition(onWalkable, 0.5f, navAreaMask(kNavWalkableArea));
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->area, kNavWalkableArea);
    EXPECT_NEAR(walk->distance, 0.0f, 0.1f);
    EXPECT_FALSE(s.nav.samplePosition(onWalkable, 0.5f, navAreaMask(kNavJumpArea)));
    EXPECT_FALSE(s.nav.samplePosition(onJump, 0.5f, navAreaMask(kNavWalkableArea)));
    auto jump = s.nav.samplePosition(onJump, 0.5f, kNavAllAreas);
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->area, kNavJumpArea);
    // The cut-out strip is not ground: the nearest ground is beyond its middle.
    EXPECT_FALSE(s.nav.samplePosition(onGap, 0.4f, kNavAllAreas));
    auto near = s.nav.samplePosition(onGap, 1.0f, kNavAllAreas);
    ASSERT_TRUE(near);
    EXPECT_GT(near->distance, 0.5f);
    EXPECT_EQ(s.nav.calculatePath(onWalkable, onJump).status, NavPathStatus::Partial);
}

// Bakes of a geometry seen before reuse its voxel layers; whatever differs from it (a
// vertex, an area, a setting) bakes afresh, so every bake gives what a first bake would.
TEST(NavBake, ABakeAgainGivesTheFirstBakesMeshAndAnyChangeBakesAfresh) {
    auto bakeArea = [](const NavGeometry& g, const NavBakeSettings& settings) {
        NavScene s;
        EXPECT_TRUE(s.nav.bake(g, settings));
        return s.nav.triangulation().surfaceArea();
    };
    const NavBakeSettings plain;
    NavBakeSettings wide;
    wide.agentRadius = 1.0f;
    NavGeometry moved = lFloor();
    moved.addBox({2, 0.5f, 2}, {1, 0.5f, 1});  // a block standing on the floor
    struct Case {
        const char* name;
        NavGeometry geometry;
        NavBakeSettings settings;
    } cases[] = {{"the same floor", lFloor(), plain},
                 {"a wider agent", lFloor(), wide},
                 {"a block on the floor", moved, plain}};
    for (const Case& c : cases) {
        NavLayerCache::clear();
        const float fresh = bakeArea(c.geometry, c.settings);
        bakeArea(lFloor(), plain);  // the cache holds the plain floor too
        EXPECT_FLOAT_EQ(bakeArea(c.geometry, c.settings), fresh) << c.name;
    }
    NavLayerCache::clear();
    const float floor = bakeArea(lFloor(), plain);
    EXPECT_LT(bakeArea(lFloor(), wide), floor - 1.0f);
    EXPECT_LT(bakeArea(moved, plain), floor - 1.0f);
    EXPECT_FLOAT_EQ(bakeArea(lFloor(), plain), floor);
}
