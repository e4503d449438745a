/*
 * Tests raycasts, the freezing of a rigid body and random points on a navigation mesh, each in a
 * small scene made of boxes. A frame is run after the setup and before the calls that depend on
 * physics.
 */
#include "toolkit/core/world_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"

using namespace engine;
namespace TE = Tamsel::TamselExtensions;
namespace CT = Tamsel::CommonTamsel;

TEST(WorldExtensions, RaycastsReturnTheHitTransformAndPoint) {
    Runtime rt;
    SceneObject* wall = rt.createObject("Wall");
    wall->transform().setPosition({0, 0, 5});
    wall->addComponent<BoxCollider>(Vec3{4, 4, 1});
    rt.frame(0.02f);
    std::optional<Vec3> hit;
    EXPECT_EQ(CT::RaycastBetween(kAllLayers, {0, 0, 0}, {0, 0, 10}, hit), &wall->transform());
    ASSERT_TRUE(hit);
    // The wall is 1 deep and centred at z = 5, so its near face is at 4.5.
    EXPECT_NEAR(hit->z, 4.5f, 1e-3f);
    EXPECT_EQ(CT::Raycast(kAllLayers, {0, 0, 0}, {1, 0, 0}, 10, hit), nullptr);
    // A miss must clear the point left by the earlier hit.
    EXPECT_FALSE(hit);
    // The wall is on layer 0, the one layer this mask leaves out.
    EXPECT_EQ(CT::Raycast(~layerBit(0), {0, 0, 0}, {0, 0, 1}, 10, hit), nullptr);  // masked out
}

TEST(WorldExtensions, FreezeStopsTheBodyAndOnceRestoresTheConstraints) {
    Runtime rt;
    SceneObject* o = rt.createObject("Box");
    o->addComponent<BoxCollider>(Vec3{1, 1, 1});
    auto* body = o->addComponent<RigidBody>();
    body->setConstraints(RigidBodyConstraints::FreezeRotationY);
    rt.frame(0.02f);
    body->setVelocity({3, 0, 0});
    body->setAngularVelocity({0, 0, 2});
    // By default the body is stopped and its earlier constraints are put back. With false they
    // stay at FreezeAll.
    TE::Freeze(*body);
    EXPECT_EQ(body->velocity(), Vec3(0));
    EXPECT_EQ(body->constraints(), RigidBodyConstraints::FreezeRotationY);
    TE::Freeze(*body, false);
    EXPECT_EQ(body->constraints(), RigidBodyConstraints::FreezeAll);
}

TEST(WorldExtensions, NavMeshPointsLieOnTheFloorAndAnEmptyMeshFails) {
    Runtime rt;
    // Nothing has been baked yet, so there is no point to choose.
    EXPECT_THROW(CT::RandomNavMeshPosition(), std::out_of_range);
    SceneObject* floor = rt.createObject("Floor");
    // Half of the height of 1 puts the top of the floor at y = 0, where the points are expected.
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>(Vec3{10, 1, 10});
    rt.frame(0.02f);
    rt.system<NavWorld>().bakeScene({}, kAllLayers);
    for (int i = 0; i < 20; ++i) {
        Vec3 p = CT::RandomNavMeshPosition();
        // The floor is 10 wide around the origin, which gives 5 to each side.
        EXPECT_LE(std::abs(p.x), 5.0f);
        EXPECT_LE(std::abs(p.z), 5.0f);
        EXPECT_NEAR(p.y, 0.0f, 0.3f);
    }
    SceneObject* me = rt.createObject("Me");
    Vec3 q = TE::RandomNavmeshLocation(me->transform(), 2);
    // The height is left out, and 0.5 is allowed beyond the radius of 2.
    EXPECT_LE(glm::length(Vec3(q.x, 0, q.z)), 2.5f);
}
