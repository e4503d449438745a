/*
 * Checks ray, overlap, sweep and closest-point queries against one row of colliders whose faces
 * lie at known places, then the table of layer names. SetUp builds the row anew for each test of
 * the fixture, and the tests pick colliders out of it by layer mask and trigger policy. Queries
 * that fill a caller's buffer return how many entries they wrote, at most its size, so only that
 * many may be read.
 */
#include <array>
#include <limits>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

// A small range: a floor, a wall on layer 8, a trigger, a ball on "Ignore Raycast" and a
// dynamic box, all along +x from the origin at height 1.
class QueryTest : public PhysicsTest {
  protected:
    void SetUp() override {
        floor();
        // Along x at height 1 the near faces lie at 1.5 (trigger), 3.25 (hidden) and 4.5 (wall);
        // the expected distances follow from these. Floor and trigger stay on layer 0, so a mask
        // without it drops both.
        wall = make("wall", {5, 1, 0})->addComponent<BoxCollider>(Vec3{1, 2, 4});
        wall->object().setLayer(8);
        trigger = triggerBox("trigger", {2, 1, 0}, {1, 2, 4});
        hidden = make("hidden", {3.5f, 1, 0})->addComponent<SphereCollider>(0.25f);
        hidden->object().setLayer(kIgnoreRaycastLayer);
        box = dynamicBox("box", {-4, 0.5f, 0});
        steps(1);
    }
    BoxCollider* wall = nullptr;
    BoxCollider* trigger = nullptr;
    SphereCollider* hidden = nullptr;
    RigidBody* box = nullptr;
};

TEST_F(QueryTest, RaycastReportsTheFirstHitByMaskAndTriggerPolicy) {
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float maxDistance;
        LayerMask mask;
        QueryTriggers triggers;
        const char* expected;  // object name, or null for a miss
        float distance;
    };
    // clang-format off
    const Case cases[] = {
        {"trigger first by default", {0, 1, 0}, {1, 0, 0}, 100, kDefaultRaycastLayers, QueryTriggers::UseGlobal, "trigger", 1.5f},
        {"triggers ignored", {0, 1, 0}, {1, 0, 0}, 100, kDefaultRaycastLayers, QueryTriggers::Ignore, "wall", 4.5f},
        {"ignore raycast skipped", {3.5f, 1, -3}, {0, 0, 1}, 100, kDefaultRaycastLayers, QueryTriggers::Ignore, nullptr, 0},
        {"ignore raycast by mask", {3.5f, 1, -3}, {0, 0, 1}, 100, kAllLayers, QueryTriggers::Ignore, "hidden", 2.75f},
        {"wall masked out", {0, 1, 0}, {1, 0, 0}, 100, ~layerBit(8), QueryTriggers::Ignore, "hidden", 3.25f},
        {"wall and ball masked out", {0, 1, 0}, {1, 0, 0}, 100, layerBit(0), QueryTriggers::Ignore, nullptr, 0},
        {"too short", {0, 1, 0}, {1, 0, 0}, 4, kDefaultRaycastLayers, QueryTriggers::Ignore, nullptr, 0},
        {"unnormalized direction", {0, 1, 0}, {7, 0, 0}, 100, kDefaultRaycastLayers, QueryTriggers::Ignore, "wall", 4.5f},
        {"down onto the floor", {10, 3, 0}, {0, -1, 0}, 100, kAllLayers, QueryTriggers::Ignore, "Floor", 3},
        {"dynamic body", {-4, 5, 0}, {0, -1, 0}, 100, kAllLayers, QueryTriggers::Ignore, "box", 4},
        {"zero direction", {0, 1, 0}, {0, 0, 0}, 100, kAllLayers, QueryTriggers::Collide, nullptr, 0},
        {"up into the sky", {0, 1, 0}, {0, 1, 0}, kInfiniteDistance, kAllLayers, QueryTriggers::Collide, nullptr, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool got =
            world().raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        // Asserted, so that a hit past this point has a name to compare with; expected is null for
        // a miss.
        ASSERT_EQ(got, c.expected != nullptr);
        // Misses leave before the direction is normalized, which for the zero direction would give
        // NaN.
        if (!got) continue;
        EXPECT_EQ(hit.collider->object().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // Distance is in world units whatever the length of the direction: {7, 0, 0} still gives
        // 4.5 for the wall.
        EXPECT_NEAR(glm::distance(hit.point, c.origin + glm::normalize(c.direction) * c.distance),
                    0, 1e-3f);
        // The rays that hit meet their surface head on, so the normal points straight back along
        // the ray and the product is -1.
        EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(c.direction)), -1, 1e-3f);
        EXPECT_EQ(hit.rigidbody, std::string(c.expected) == "box" ? box : nullptr);
    }
}

TEST_F(QueryTest, RaycastAllFillsTheBufferNearestFirst) {
    std::array<RaycastHit, 8> hits;
    const int n =
        world().raycastAll({0, 1, 0}, {1, 0, 0}, hits, 100, kAllLayers, QueryTriggers::Collide);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider, trigger);
    EXPECT_EQ(hits[1].collider, hidden);
    EXPECT_EQ(hits[2].collider, wall);

    // Three colliders lie on the ray but two fit, and the return value is the number written, not
    // the number found.
    std::array<RaycastHit, 2> two;
    ASSERT_EQ(
        world().raycastAll({0, 1, 0}, {1, 0, 0}, two, 100, kAllLayers, QueryTriggers::Collide), 2);
    EXPECT_EQ(two[0].collider, trigger);  // the nearest ones are kept
    EXPECT_EQ(two[1].collider, hidden);
    EXPECT_EQ(
        physics::raycastAll(rt, {0, 1, 0}, {1, 0, 0}, two, 100, kAllLayers, QueryTriggers::Ignore),
        2);
    EXPECT_EQ(
        world().raycastAll({0, 1, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggers::Ignore).size(),
        2u);
}

TEST_F(QueryTest, OverlapsCollectEachColliderOnceUpToTheBuffer) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below can't capture anything; the world and the
        // buffer come in as arguments.
        int (*query)(PhysicsWorld&, std::span<Collider*>);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"sphere at the trigger",
         [](PhysicsWorld& w, std::span<Collider*> out) {
             return w.overlapSphere({2, 1, 0}, 0.6f, out);
         },
         {"trigger"}},
        {"sphere ignoring triggers",
         [](PhysicsWorld& w, std::span<Collider*> out) {
             return w.overlapSphere({2, 1, 0}, 0.6f, out, kAllLayers, QueryTriggers::Ignore);
         },
         {}},
        {"big sphere, floor masked out",
         [](PhysicsWorld& w, std::span<Collider*> out) {
             // Spans x from 0.8 to 5.2 and so takes in the trigger as well, but that shares layer
             // 0 with the floor and is masked out with it.
             return w.overlapSphere({3, 1, 0}, 2.2f, out, ~layerBit(0));
         },
         {"wall", "hidden"}},
        {"box touching the floor and the dynamic box",
         [](PhysicsWorld& w, std::span<Collider*> out) {
             return w.overlapBox({-4, 0, 0}, {1, 0.2f, 1}, out);
         },
         {"Floor", "box"}},
        {"rotated box reaching the wall",
         [](PhysicsWorld& w, std::span<Collider*> out) {
             // Taking 1.2 as a half extent, as boxCast below does, the box turned by 45 degrees
             // reaches (1.2 + 0.1) * 0.707 = 0.92 towards the wall, to x = 5.58, just short of its
             // face at 5.5. Unturned it would reach 5.3 and touch.
             return w.overlapBox({6.5f, 1, 0}, {1.2f, 0.1f, 0.1f}, out, angleAxis(45, kUp),
                                 ~layerBit(0));
         },
         {}},
        {"capsule through trigger and wall",
         [](PhysicsWorld& w, std::span<Collider*> out) {
             // The segment also runs through the hidden ball at 3.5, which the mask leaves out.
             return w.overlapCapsule({2, 1, 0}, {5, 1, 0}, 0.1f, out,
                                     ~layerBit(kIgnoreRaycastLayer));
         },
         {"trigger", "wall"}},
        {"nothing up here",
         [](PhysicsWorld& w, std::span<Collider*> out) {
             return w.overlapSphere({0, 20, 0}, 1, out);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<Collider*, 8> out{};
        const int n = c.query(world(), out);
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back(out[static_cast<size_t>(i)]->object().name());
        // The order of the results is not under test, so both lists are sorted. A collider
        // reported twice would still show up as an extra name.
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
    }

    std::array<Collider*, 1> one{};
    EXPECT_EQ(world().overlapSphere({3, 1, 0}, 2.2f, one, kAllLayers), 1);
    EXPECT_TRUE(world().checkSphere({5, 1, 0}, 0.1f));
    EXPECT_FALSE(world().checkSphere({5, 1, 0}, 0.1f, ~layerBit(8)));
    EXPECT_TRUE(physics::checkBox(rt, {0, 0, 0}, {0.1f, 0.1f, 0.1f}));
    EXPECT_TRUE(world().checkCapsule({5, 1, -5}, {5, 1, 5}, 0.1f));
}

TEST_F(QueryTest, SweepsStopAtTheFirstSurface) {
    RaycastHit hit;
    // The distance is how far the centre travels: it stops at x = 4, one radius before the face at
    // 4.5, while the hit point lies on the face. The default layers let the sphere pass the hidden
    // ball.
    ASSERT_TRUE(world().sphereCast({0, 1, 0}, 0.5f, {1, 0, 0}, hit, 100, kDefaultRaycastLayers,
                                   QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 4.0f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 0.01f);

    // The lower end's centre at height 1 puts the capsule's lowest point at 0.5, so it can fall
    // 0.5.
    ASSERT_TRUE(physics::capsuleCast(rt, {10, 1, 0}, {10, 2, 0}, 0.5f, {0, -1, 0}, hit, 100));
    EXPECT_EQ(hit.collider->object().name(), "Floor");
    EXPECT_NEAR(hit.distance, 0.5f, 0.01f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);

    ASSERT_TRUE(world().boxCast({-4, 5, 0}, {0.25f, 0.25f, 0.25f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, box);
    EXPECT_NEAR(hit.distance, 3.75f, 0.01f);

    // A sphere already inside the wall does not report it.
    EXPECT_FALSE(world().sphereCast({5, 1, 0}, 0.2f, {0, 1, 0}, hit, 10, layerBit(8)));
}

TEST_F(QueryTest, ClosestPointAndBoundsOfColliders) {
    EXPECT_NEAR(glm::distance(wall->closestPoint({0, 1, 0}), Vec3(4.5f, 1, 0)), 0, 1e-4f);
    // A point inside the collider is its own closest point.
    EXPECT_NEAR(glm::distance(wall->closestPoint({5, 1.5f, 0.5f}), Vec3(5, 1.5f, 0.5f)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(hidden->closestPoint({3.5f, 5, 0}), Vec3(3.5f, 1.25f, 0)), 0, 1e-4f);

    SceneObject* o = make("capsule", {0, 0, 10});
    o->transform().setEulerAngles({0, 0, 90});  // lying along x
    // The 3.0 is the full length with the round ends, so the capsule reaches 1.5 each way along x
    // and 0.5 across. Its bounds follow the rotation: 3 by 1 in x and y.
    auto* capsule = o->addComponent<CapsuleCollider>(0.5f, 3.0f, 1);
    EXPECT_NEAR(glm::distance(capsule->closestPoint({5, 0, 10}), Vec3(1.5f, 0, 10)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(capsule->closestPoint({0, 4, 10}), Vec3(0, 0.5f, 10)), 0, 1e-4f);
    const ColliderBounds b = capsule->bounds();
    EXPECT_NEAR(b.size().x, 3, 1e-3f);
    EXPECT_NEAR(b.size().y, 1, 1e-3f);
    EXPECT_TRUE(b.contains({1.4f, 0, 10}));
}

TEST_F(QueryTest, QueriesWithNonFiniteInputFindNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    RaycastHit hit;
    std::array<Collider*, 4> out{};
    // NaN fails ordered comparisons, so it can slip past an ordinary range check; the queries have
    // to refuse it in the origin, distance, radius and rotation alike. Infinity is refused as a
    // radius or position but is a valid maximum distance.
    EXPECT_FALSE(world().raycast({nan, 1, 0}, {1, 0, 0}, hit));
    EXPECT_FALSE(world().raycast({0, 1, 0}, {1, 0, 0}, hit, nan));
    EXPECT_FALSE(world().sphereCast({0, 1, 0}, inf, {1, 0, 0}, hit));
    EXPECT_FALSE(
        world().boxCast({0, 1, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, hit, Quat(nan, 0, 0, 0)));
    EXPECT_EQ(world().overlapSphere({0, 0, 0}, nan, out), 0);
    EXPECT_EQ(world().overlapCapsule({0, 0, 0}, {0, inf, 0}, 1, out), 0);
    EXPECT_TRUE(world().raycast({0, 1, 0}, {1, 0, 0}, hit, inf));  // an endless ray is fine
}

TEST_F(QueryTest, DisabledCollidersAreNotFound) {
    // No step runs before the next query, so the change must take effect at once.
    wall->setEnabled(false);
    EXPECT_FALSE(world().raycast({0, 1, 0}, {1, 0, 0}, 100, layerBit(8)));
    wall->setEnabled(true);
    EXPECT_TRUE(world().raycast({0, 1, 0}, {1, 0, 0}, 100, layerBit(8)));
}

TEST(Layers, NamesAndMasks) {
    // Layer names are shared state outside any runtime, so they are reset here and again at the
    // end; a leftover "Player" could disturb other tests.
    Layers::resetToBuiltIn();
    EXPECT_EQ(Layers::nameToLayer("Default"), 0);
    EXPECT_EQ(Layers::nameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::nameToLayer("UI"), 5);
    EXPECT_EQ(Layers::nameToLayer("Player"), -1);
    EXPECT_TRUE(Layers::setName(9, "Player"));
    EXPECT_EQ(Layers::nameToLayer("Player"), 9);
    EXPECT_EQ(Layers::layerToName(9), "Player");
    // An unknown name adds no bit to the mask.
    EXPECT_EQ(Layers::mask({"Default", "Player", "Nope"}), layerBit(0) | layerBit(9));
    {
        ScopedLogCapture cap;
        // Refused in turn: renaming built-in layer 0, giving a name that layer 9 holds, and a
        // number past the last layer, 31.
        EXPECT_FALSE(Layers::setName(0, "Floor"));
        EXPECT_FALSE(Layers::setName(10, "Player"));
        EXPECT_FALSE(Layers::setName(32, "X"));
        EXPECT_TRUE(cap->contains("already used by layer 9"));
    }
    EXPECT_EQ(Layers::layerToName(0), "Default");
    Layers::resetToBuiltIn();
    EXPECT_EQ(Layers::nameToLayer("Player"), -1);
}

}  // namespace
}  // namespace physics_test
