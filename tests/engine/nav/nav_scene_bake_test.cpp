/*
 * Bakes navigation meshes from the colliders in a scene and probes single spots of floor to see
 * which of them shaped the mesh. Each test places its objects with at(), calls bakeScene() once
 * and then asks ground(), so the objects have to stand where they belong before the bake. What
 * moves afterwards reaches the mesh through an obstacle's cut, which follows its object when a
 * frame runs.
 */
#include <gtest/gtest.h>

#include "engine/nav/nav_obstacle.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/nav/nav_test_scenes.h"

using namespace engine;
using namespace navtest;

namespace {

struct SceneBake : ::testing::Test {
    NavScene s;
    NavBakeSettings bake;

    void SetUp() override { bake.agentRadius = 0.2f; }

    SceneObject* at(const std::string& name, const Vec3& p) {
        SceneObject* o = s.rt.createObject(name);
        o->transform().setPosition(p);
        return o;
    }
    // Probes at y = 0 with a reach of 0.05, so a floor under test needs its top there, and the
    // ground beside a hole is too far off to count.
    bool ground(float x, float z) {
        return s.nav.samplePosition(Vec3(x, 0, z), 0.05f, kNavAllAreas).has_value();
    }
};

}  // namespace

TEST_F(SceneBake, StaticCollidersShapeTheMeshAndMovingThingsDoNot) {
    // 1 high and centred at -0.5, the slab has its top at y = 0, where ground() probes.
    at("Floor", Vec3(10, -0.5f, 10))->addComponent<BoxCollider>(Vec3(20, 1, 20));
    at("Wall", Vec3(3, 1, 3))->addComponent<BoxCollider>(Vec3(1, 2, 1));
    at("Ball", Vec3(7, 0.6f, 3))->addComponent<SphereCollider>(0.6f);
    at("Post", Vec3(11, 1, 3))->addComponent<CapsuleCollider>(0.4f, 2.0f);
    SceneObject* crate = at("Crate", Vec3(15, 0.5f, 3));
    crate->addComponent<BoxCollider>(Vec3(1));
    crate->addComponent<RigidBody>();
    at("Zone", Vec3(3, 1, 8))->addComponent<BoxCollider>(Vec3(2, 2, 2))->setTrigger(true);
    SceneObject* hunter = at("Hunter", Vec3(7, 0, 8));
    // If the agent's own capsule were baked, it would take away the ground the agent stands on.
    hunter->addComponent<CapsuleCollider>(0.3f, 1.0f, 1, Vec3(0, 0.5f, 0));
    hunter->addComponent<NavAgent>();
    SceneObject* old = at("OldLevelBlock", Vec3(17, 1, 8));
    old->addComponent<BoxCollider>(Vec3(1, 2, 1));
    s.rt.destroy(old);  // cleared with the old level, still there until the frame ends
    SceneObject* hidden = at("OtherLayer", Vec3(15, 1, 8));
    hidden->setLayer(5);
    hidden->addComponent<BoxCollider>(Vec3(1, 2, 1));

    // The mask has bit 5 cleared, which leaves out the block on layer 5. No frame may run between
    // destroy() and this call, or the old block would be gone before the bake had to skip it.
    ASSERT_TRUE(s.nav.bakeScene(bake, ~(1u << 5)));
    struct Spot {
        const char* what;
        float x, z;
        bool walkable;
    };
    const Spot spots[] = {
        {"open floor", 5, 5, true},
        {"under the wall", 3, 3, false},
        {"under the ball", 7, 3, false},
        {"under the post", 11, 3, false},
        {"under the crate", 15, 3, true},
        {"in the trigger", 3, 8, true},
        {"where the hunter stands", 7, 8, true},
        {"under the old block", 17, 8, true},
        {"under the other layer", 15, 8, true},
    };
    for (const Spot& p : spots) EXPECT_EQ(ground(p.x, p.z), p.walkable) << p.what;
    EXPECT_TRUE(hunter->getComponent<NavAgent>()->isOnNavMesh());
}

TEST_F(SceneBake, ObstacleWallsAreCutNotBaked) {
    at("Floor", Vec3(10, -0.5f, 10))->addComponent<BoxCollider>(Vec3(20, 1, 20));
    SceneObject* wall = at("AirWall", Vec3(5, 0, 5));
    // Collider and obstacle fill the same box, so closed ground at (5, 5) looks alike whether
    // baked or cut; moving the wall tells the two apart.
    wall->addComponent<BoxCollider>(Vec3(1, 2, 4), Vec3(0, 1, 0));
    auto* obstacle = wall->addComponent<NavObstacle>();
    obstacle->size = Vec3(1, 2, 4);
    obstacle->center = Vec3(0, 1, 0);
    ASSERT_TRUE(s.nav.bakeScene(bake));
    EXPECT_FALSE(ground(5, 5));
    // Moved away, the wall takes its cut along: nothing of it was baked in.
    wall->transform().setPosition(Vec3(12, 0, 5));
    s.rt.frame(0.02f);
    EXPECT_TRUE(ground(5, 5));
    EXPECT_FALSE(ground(12, 5));
}

TEST_F(SceneBake, MeshCollidersWalkOnTheSideTheyFace) {
    // Two 4 x 4 pads: one facing up, one wound the other way (facing down).
    const std::vector<Vec3> quad{{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}};
    // The first two edges are (0, 0, 4) and (4, 0, 4); their cross product is (0, 16, 0), so this
    // winding faces up. Swapping the last two indices of each triangle turns it down.
    at("Up", Vec3(3, 0, 3))
        ->addComponent<MeshCollider>(quad, std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
    at("Down", Vec3(10, 0, 3))
        ->addComponent<MeshCollider>(quad, std::vector<uint32_t>{0, 2, 1, 0, 3, 2});
    ASSERT_TRUE(s.nav.bakeScene(bake));
    EXPECT_TRUE(ground(3, 3));
    EXPECT_FALSE(ground(10, 3));
}
