#include "engine/motor/plane_solver.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct SolveCase {
    const char* name;
    Vec3 target;
    std::vector<CollisionPlane> planes;
    Vec3 expected;
};

CollisionPlane plane(Vec3 n, float offset) {
    CollisionPlane p;
    p.normal = glm::normalize(n);
    p.offset = offset;
    return p;
}

void expectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

}  // namespace

TEST(PlaneSolver, FindsTheClosestAllowedDisplacement) {
    std::vector<SolveCase> cases{
        {"free", {1, 2, 3}, {}, {1, 2, 3}},
        {"pushed out of the floor", {0, 0, 0}, {plane({0, 1, 0}, -0.1f)}, {0, 0.1f, 0}},
        {"stops at a wall ahead", {1, 0, 0}, {plane({-1, 0, 0}, 0.2f)}, {0.2f, 0, 0}},
        {"slides along a wall", {1, 0, 1}, {plane({-1, 0, 0}, 0)}, {0, 0, 1}},
        {"wall not reached", {0.1f, 0, 0}, {plane({-1, 0, 0}, 0.2f)}, {0.1f, 0, 0}},
        {"square corner", {1, 0, 1}, {plane({-1, 0, 0}, 0), plane({0, 0, -1}, 0)}, {0, 0, 0}},
        {"out of two overlaps at once",
         {0, 0, 0},
         {plane({0, 1, 0}, -0.05f), plane({-1, 0, 0}, -0.02f)},
         {-0.02f, 0.05f, 0}},
    };
    for (SolveCase& c : cases) {
        PlaneSolverResult r = solvePlanes(c.target, c.planes);
        expectNear(r.translation, c.expected, c.name);
        EXPECT_LE(r.iterationCount, 20) << c.name;
    }
}

TEST(PlaneSolver, NarrowWedgeConvergesInsideBothPlanes) {
    // Two walls meeting at 20 degrees; a push straight into the wedge must end in the wedge,
    // not on one wall and through the other.
    float half = glm::radians(10.0f);
    std::vector<CollisionPlane> planes{plane({-std::cos(half), 0, std::sin(half)}, 0.3f),
                                       plane({-std::cos(half), 0, -std::sin(half)}, 0.3f)};
    PlaneSolverResult r = solvePlanes({5, 0, 0.2f}, planes, 1e-6f, 100);
    for (const CollisionPlane& p : planes) {
        EXPECT_GE(p.offset + glm::dot(p.normal, r.translation), -1e-4f);
    }
    EXPECT_GT(r.translation.x, 0.25f);  // it did go as deep as it could
}

TEST(PlaneSolver, RigidPlaneWinsOverALimitedOne) {
    // A dynamic box (limited push) squeezes the mover against a wall behind it: the mover
    // may be moved up to the wall but never through it.
    CollisionPlane wall = plane({1, 0, 0}, 0);
    CollisionPlane box = plane({-1, 0, 0}, -0.3f);
    box.pushLimit = 0.05f;
    std::vector<CollisionPlane> planes{wall, box};
    PlaneSolverResult r = solvePlanes({0, 0, 0}, planes);
    EXPECT_GE(r.translation.x, -1e-5f);
    EXPECT_NEAR(planes[1].push, 0.05f, 1e-5f);
}

TEST(PlaneSolver, PlanesThatDoNotConstrainKeepNoPush) {
    std::vector<CollisionPlane> planes{plane({0, 1, 0}, 0.5f), plane({-1, 0, 0}, 0.1f)};
    solvePlanes({1, 0, 0}, planes);
    EXPECT_EQ(planes[0].push, 0.0f);
    EXPECT_NEAR(planes[1].push, 0.9f, 1e-5f);
}
