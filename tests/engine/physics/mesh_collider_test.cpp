/*
 * Drops bodies onto triangle meshes and queries them, covering a static mesh, a convex mesh on a
 * moving body and a mesh with faulty indices. Two builders supply plain vertex and index lists, so
 * resting heights and hit distances can be worked out by hand.
 */
#include "engine/physics/mesh_collider.h"

#include <array>

#include "engine/core/log.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

// A square of two triangles facing up, 10 units wide, at y = 0.
MeshCollider* groundMesh(Runtime& rt) {
    std::vector<Vec3> v{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Both triangles wind so that their normals point up. Reversed, rays from above would meet
    // back faces, which do not stop them.
    std::vector<uint32_t> i{0, 2, 1, 0, 3, 2};
    return rt.createObject("ground")->addComponent<MeshCollider>(v, i);
}

// The eight corners and twelve triangles of a unit cube centred on the origin.
void unitCube(std::vector<Vec3>& v, std::vector<uint32_t>& i) {
    v.clear();
    // The bits of k pick the signs, bit 0 for x, bit 1 for y and bit 2 for z, so corner 5 is (0.5,
    // -0.5, 0.5).
    for (int k = 0; k < 8; ++k)
        v.push_back({k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f});
    i = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
         2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
}

TEST_F(PhysicsTest, StaticMeshHoldsBodiesAndAnswersRays) {
    MeshCollider* ground = groundMesh(rt);
    auto* box = dynamicBox("box", {1, 3, 1});
    steps(100);
    EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
    EXPECT_EQ(ground->triangleCount(), 2);

    RaycastHit hit;
    ASSERT_TRUE(world().raycast({-2, 5, 2}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, ground);
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    // At x = -2, z = 2 the ray meets the half where z exceeds x, which the second triangle covers.
    EXPECT_EQ(hit.triangleIndex, 1);
    // Its back face does not stop a ray from below.
    EXPECT_FALSE(world().raycast({-2, -5, 2}, {0, 1, 0}, 20, layerBit(0)));

    EXPECT_NEAR(glm::distance(ground->closestPoint({7, 3, 0}), Vec3(5, 0, 0)), 0, 1e-4f);
    std::array<Collider*, 4> out{};
    EXPECT_EQ(world().overlapSphere({0, 0.2f, -4}, 0.3f, out), 1);
}

TEST_F(PhysicsTest, ConvexMeshOnAMovingBodyRestsLikeItsHull) {
    floor();
    std::vector<Vec3> v;
    std::vector<uint32_t> i;
    unitCube(v, i);
    SceneObject* o = make("hull", {0, 3, 0});
    o->transform().setLocalScale({2, 2, 2});
    auto* mesh = o->addComponent<MeshCollider>(v, i, true);
    auto* body = o->addComponent<RigidBody>();
    steps(150);
    // Scaled by 2, the unit cube reaches 1 from its centre, which therefore rests at 1.
    EXPECT_NEAR(body->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(glm::distance(mesh->closestPoint({0, 5, 0}), body->position() + Vec3(0, 1, 0)), 0,
                0.03f);
}

TEST_F(PhysicsTest, MeshWithBadIndicesKeepsItsGoodTrianglesAndSaysWhich) {
    ScopedLogCapture cap;
    std::vector<Vec3> v{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    auto* mesh = rt.createObject("broken")->addComponent<MeshCollider>(
        v, std::vector<uint32_t>{0, 2, 1, 0, 9, 2, 0, 3, 2, 1});
    // The box lands on the triangle listed after the bad one. Index 9 costs the second triangle
    // and the single trailing index forms none, so two triangles remain.
    auto* box = dynamicBox("box", {-2, 3, 2});
    steps(100);
    EXPECT_EQ(mesh->triangleCount(), 2);
    EXPECT_TRUE(cap->contains(
        "MeshCollider on \"broken\": triangle 1 uses a vertex index beyond the 4 vertices"));
    EXPECT_TRUE(cap->contains("10 indices is not a whole number of triangles"));
    EXPECT_NEAR(box->position().y, 0.5f, 0.03f);

    // An empty mesh is a collider that touches nothing.
    mesh->setMesh({}, {});
    steps(50);
    EXPECT_LT(box->position().y, -1);
}

}  // namespace
}  // namespace physics_test
