/*
 * Checks where walls are raised round a rectangular area, both for a level with a separate floor
 * and for an object that is its own area. Each table case builds a scene from a settings value,
 * then compares the resulting children with a hand-worked list of positions and sizes. Positions
 * are given at the foot of a wall, and the helper adds half the height to get the middle of its
 * box. The list must follow creation order, since walls are matched by index.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/box_collider.h"
#include "toolkit/flow/auto_air_wall_create.h"
#include "toolkit/flow/puzzle_level.h"

using namespace engine;
using Tamsel::AutoAirWall;

namespace {

struct Wall {
    Vec3 center;  // the middle of its foot
    Vec3 size;
};

void expectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(glm::distance(a, b), 0, 1e-4f)
        << what << " (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
        << ", " << b.z << ")";
}

// The walls under owner, in creation order, checked against the expected ones.
void expectWalls(Transform& owner, const std::vector<Wall>& expected, float height,
                 bool obstacles) {
    std::vector<Transform*> walls;
    for (Transform* c : owner.children()) {
        if (c->name() == "AirWall") walls.push_back(c);
    }
    // A fatal check ends only this helper, so the loop below cannot index past expected, but the
    // calling test goes on with its next case.
    ASSERT_EQ(walls.size(), expected.size());
    for (size_t i = 0; i < walls.size(); ++i) {
        SCOPED_TRACE("wall " + std::to_string(i));
        Transform& t = *walls[i];
        expectNear(t.position(), expected[i].center, "position");
        // A parent scaled by (10, 1, 6) must not stretch its walls, so the collider size can be
        // read as world units.
        expectNear(t.lossyScale(), Vec3(1), "world scale");
        auto* box = t.object().getComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        expectNear(box->size(), expected[i].size, "size");
        // The wall stands on the area's height.
        expectNear(t.transformPoint(box->center()), expected[i].center + Vec3(0, height / 2, 0),
                   "box centre");
        // Obstacles must be present on level walls and absent on the others, so both directions
        // are checked. The footprint gives half extents, hence the doubling below.
        auto* obstacle = t.object().getComponent<NavObstacle>();
        ASSERT_EQ(obstacle != nullptr, obstacles);
        if (obstacle) {
            NavObstacle::Footprint f = obstacle->footprint();
            expectNear(f.center, expected[i].center + Vec3(0, height / 2, 0), "obstacle centre");
            expectNear(f.halfExtents * 2.0f, expected[i].size, "obstacle size");
        }
    }
}

// The sides are left at their defaults, which raise all four walls; enabled has to be set because
// it is off by default.
AutoAirWall walls(float height, bool sameEdge = false) {
    AutoAirWall w;
    w.enabled = true;
    w.airWallHeight = height;
    w.sameEdge = sameEdge;
    return w;
}

}  // namespace

TEST(AirWalls, RaisedRoundAScaledAreaJustOutsideItsEdges) {
    // The area: centred at (1, 0.5, 2), 10 wide (x) and 6 deep (z).
    const Vec3 at{1, 0.5f, 2}, scale{10, 1, 6};
    AutoAirWall onlySome = walls(2);
    onlySome.top = false;
    onlySome.left = false;
    // Walls are one unit thick and lie outside the area, which spans x -4 to 6 and z -1 to 5. The
    // top wall is therefore centred at z 5.5 and the left one at x -4.5. Top and bottom are 12
    // wide to close the corners, 10 + 1 + 1, or 10 where sameEdge applies. The expected order is
    // top, bottom, left, right.
    struct Case {
        const char* name;
        bool level;  // on a PuzzleLevel's floor, else an AutoAirWallCreate's own object
        AutoAirWall settings;
        std::vector<Wall> expected;
    } cases[] = {
        {"level floor",
         true,
         walls(1.5f),
         {{{1, 0.5f, 5.5f}, {12, 1.5f, 1}},
          {{1, 0.5f, -1.5f}, {12, 1.5f, 1}},
          {{-4.5f, 0.5f, 2}, {1, 1.5f, 6}},
          {{6.5f, 0.5f, 2}, {1, 1.5f, 6}}}},
        {"level floor ignores sameEdge",
         true,
         walls(1.5f, true),
         {{{1, 0.5f, 5.5f}, {12, 1.5f, 1}},
          {{1, 0.5f, -1.5f}, {12, 1.5f, 1}},
          {{-4.5f, 0.5f, 2}, {1, 1.5f, 6}},
          {{6.5f, 0.5f, 2}, {1, 1.5f, 6}}}},
        {"own area",
         false,
         walls(1),
         {{{1, 0.5f, 5.5f}, {12, 1, 1}},
          {{1, 0.5f, -1.5f}, {12, 1, 1}},
          {{-4.5f, 0.5f, 2}, {1, 1, 6}},
          {{6.5f, 0.5f, 2}, {1, 1, 6}}}},
        {"own area, same edge",
         false,
         walls(1, true),
         {{{1, 0.5f, 5.5f}, {10, 1, 1}},
          {{1, 0.5f, -1.5f}, {10, 1, 1}},
          {{-4.5f, 0.5f, 2}, {1, 1, 6}},
          {{6.5f, 0.5f, 2}, {1, 1, 6}}}},
        {"bottom and right only",
         false,
         onlySome,
         {{{1, 0.5f, -1.5f}, {12, 2, 1}}, {{6.5f, 0.5f, 2}, {1, 2, 6}}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Runtime rt;
        SceneObject* owner = rt.createObject("Level");
        if (k.level) {
            owner->transform().setPosition({0, 0, 0});
            // Only the floor is moved and scaled here; the walls are still expected as children of
            // the level object itself.
            SceneObject* floor = rt.createObject("Floor", &owner->transform());
            floor->transform().setPosition(at);
            floor->transform().setLocalScale(scale);
            // The component gets its settings while the batch is open. No frame is run afterwards,
            // so the walls must exist as soon as this block ends.
            Runtime::CreationBatch batch(rt);
            auto* level = owner->addComponent<Tamsel::PuzzleLevel>();
            level->floor = &floor->transform();
            level->autoAirWall = k.settings;
        } else {
            owner->transform().setPosition(at);
            owner->transform().setLocalScale(scale);
            Runtime::CreationBatch batch(rt);
            owner->addComponent<Tamsel::AutoAirWallCreate>()->autoAirWall = k.settings;
        }
        expectWalls(owner->transform(), k.expected, k.settings.airWallHeight, k.level);
    }
}

TEST(AirWalls, NoneWhenDisabledAndAClearErrorWithoutAFloor) {
    // Created before the runtime so that it also captures what is logged while the scene is built.
    ScopedLogCapture log;
    Runtime rt;
    SceneObject* plain = rt.createObject("Plain");
    plain->addComponent<Tamsel::AutoAirWallCreate>();  // disabled by default
    EXPECT_EQ(plain->transform().childCount(), 0);

    SceneObject* level = rt.createObject("Level 7");
    {
        Runtime::CreationBatch batch(rt);
        level->addComponent<Tamsel::PuzzleLevel>()->autoAirWall = walls(1);
    }
    EXPECT_EQ(level->transform().childCount(), 0);
    EXPECT_TRUE(
        log->contains("PuzzleLevel on \"Level 7\": air walls are enabled but no floor is set"));
}
