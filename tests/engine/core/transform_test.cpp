/*
 * Checks rotation helpers and the transform hierarchy. The rotation tests fix the euler
 * convention, the angle range and the look rotation's edge cases. The hierarchy tests place a
 * child under a parent, reparent it and compare world values with ones worked out by hand. The
 * last test reads a leaf's world values, changes something above it, and compares the new values
 * with a composition of the local poses computed in the test itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/runtime.h"

using namespace engine;

namespace {
void expectVec(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// Compares by the angle between the two rotations, not component by component.
bool sameRotation(const Quat& a, const Quat& b) {
    return angleBetween(a, b) < 0.05f;
}
}  // namespace

TEST(Rotation, EulerRoundTrips) {
    const Vec3 cases[] = {{0, 0, 0},      {0, 90, 0},    {30, 0, 0},   {0, 0, 45},
                          {10, 20, 30},   {350, 10, 5},  {45, 270, 0}, {80, 135, 300},
                          {0, 359.5f, 0}, {300, 45, 180}};
    for (const Vec3& e : cases) {
        Quat q = quatFromEuler(e);
        Vec3 back = eulerFromQuat(q);
        // Compares rotations and not the angles themselves, since different euler triples can
        // describe the same rotation.
        EXPECT_TRUE(sameRotation(quatFromEuler(back), q)) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            // Each angle comes back in the half-open range from 0 to 360, so -10 reads 350 and -90
            // reads 270, as the last check of this test shows.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // The convention itself: z first, then x, then y.
    Quat q = quatFromEuler({90, 90, 0});
    expectVec(q * kForward, {0, -1, 0});  // pitch 90 down, yaw does not move the nose
    // A yaw of 90 turns forward (+z) to +x, and the roll of 90 below turns right (+x) to +y.
    expectVec(quatFromEuler({0, 90, 0}) * kForward, {1, 0, 0});
    expectVec(quatFromEuler({0, 0, 90}) * kRight, {0, 1, 0});
    expectVec(eulerFromQuat(quatFromEuler({-10, -90, 0})), {350, 270, 0});
}

TEST(Rotation, LookRotationMapsForwardAndKeepsUp) {
    // The last two point straight up and down, where the up hint is parallel to the forward and
    // cannot settle the roll.
    const Vec3 forwards[] = {{0, 0, 1},     {1, 0, 0}, {0, 0, -1}, {1, 1, 0},
                             {-2, 0.5f, 3}, {0, 1, 0}, {0, -1, 0}};
    for (const Vec3& f : forwards) {
        Quat q = lookRotation(f, kUp);
        expectVec(q * kForward, glm::normalize(f));
        Vec3 up = q * kUp;
        EXPECT_GE(up.y, -1e-4f);  // as upright as the forward allows
        EXPECT_NEAR(glm::dot(up, glm::normalize(f)), 0.0f, 1e-4f);
    }
    // A zero vector has no direction, so the result is the identity rotation.
    EXPECT_TRUE(sameRotation(lookRotation({0, 0, 0}), identityQuat()));
}

TEST(TransformHierarchy, WorldPoseThroughParentsAndReparenting) {
    Runtime rt;
    SceneObject* p = rt.createObject("parent");
    SceneObject* c = rt.createObject("child", &p->transform());
    Transform& pt = p->transform();
    Transform& ct = c->transform();
    pt.setPosition({1, 2, 3});
    pt.setEulerAngles({0, 90, 0});
    pt.setLocalScale({2, 2, 2});
    ct.setLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved
    // by (1, 2, 3), which gives (3, 2, 3).
    expectVec(ct.position(), {3, 2, 3});
    expectVec(ct.forward(), {1, 0, 0});
    expectVec(ct.lossyScale(), {2, 2, 2});
    expectVec(pt.inverseTransformPoint(ct.position()), {0, 0, 1});

    // With true the world pose is kept: having no parent any more, the child takes its world
    // position and its scale of 2 as local values.
    ct.setParent(nullptr, true);
    expectVec(ct.position(), {3, 2, 3});
    expectVec(ct.localScale(), {2, 2, 2});
    // With false the local values are kept, so the local position still reads (3, 2, 3) and the
    // world position moves instead.
    ct.setParent(&pt, false);
    expectVec(ct.localPosition(), {3, 2, 3});

    SceneObject* c2 = rt.createObject("child2", &pt);
    // The first child was attached again just above and has index 0, so the new one comes second.
    EXPECT_EQ(c2->transform().siblingIndex(), 1);
    c2->transform().setAsFirstSibling();
    EXPECT_EQ(pt.child(0), &c2->transform());
    EXPECT_EQ(pt.findChild("child"), &ct);
    pt.setParent(&ct);  // would make a cycle: refused
    EXPECT_EQ(pt.parent(), nullptr);
}

TEST(TransformHierarchy, LookAtAndRotateAround) {
    Runtime rt;
    Transform& t = rt.createObject("t")->transform();
    t.lookAt(Vec3{5, 0, 0});
    expectVec(t.forward(), {1, 0, 0});
    t.setPosition({1, 0, 0});
    // Moves the position around the point and turns the object by the same angle: 90 about up
    // takes +x to -z, for the place as well as for the forward.
    t.rotateAround({0, 0, 0}, kUp, 90);
    expectVec(t.position(), {0, 0, -1});
    expectVec(t.forward(), {0, 0, -1});
}

TEST(TransformHierarchy, KeptWorldValuesFollowEveryChangeAbove) {
    // Each change is made after the leaf's world values were read, so values kept from before
    // it would show. The expectation composes the local poses from the top.
    struct Case {
        const char* change;
        std::function<void(Transform& top, Transform& mid, Runtime& rt)> apply;
    };
    const Case cases[] = {
        {"top moved",
         [](Transform& t, Transform&, Runtime&) {
             t.setLocalPosition({1, 2, 3});
         }},
        {"top turned",
         [](Transform& t, Transform&, Runtime&) {
             t.setLocalEulerAngles({0, 45, 10});
         }},
        {"top scaled",
         [](Transform& t, Transform&, Runtime&) {
             t.setLocalScale({2, 1, 3});
         }},
        {"mid placed in the world",
         [](Transform&, Transform& m, Runtime&) {
             m.setPosition({-4, 0, 2});
         }},
        {"mid turned in the world",
         [](Transform&, Transform& m, Runtime&) { m.setRotation(angleAxis(30, kRight)); }},
        {"mid rotated locally",
         [](Transform&, Transform& m, Runtime&) {
             m.rotate({0, 20, 0});
         }},
        {"mid looks at a point",
         [](Transform&, Transform& m, Runtime&) {
             m.lookAt(Vec3{9, 1, 0});
         }},
        {"mid moved under another parent",
         [](Transform&, Transform& m, Runtime& rt) {
             // From here on the top is no longer above the leaf; values kept from the old chain
             // would be wrong.
             Transform& other = rt.createObject("other")->transform();
             other.setLocalPosition({0, 5, 0});
             m.setParent(&other, false);
         }},
        {"mid taken out keeping its pose",
         [](Transform&, Transform& m, Runtime&) { m.setParent(nullptr); }},
    };
    for (const Case& c : cases) {
        // A new hierarchy for each case, so that no change carries over into the next.
        Runtime rt;
        Transform& top = rt.createObject("top")->transform();
        Transform& mid = rt.createObject("mid", &top)->transform();
        Transform& leaf = rt.createObject("leaf", &mid)->transform();
        top.setLocalPosition({0, 1, 0});
        top.setLocalEulerAngles({0, 90, 0});
        mid.setLocalPosition({0, 0, 2});
        mid.setLocalScale(Vec3(2));
        leaf.setLocalPosition({1, 0, 0});
        leaf.setLocalEulerAngles({10, 0, 0});
        (void)leaf.position(), (void)leaf.rotation(), (void)leaf.lossyScale(),
            (void)leaf.localToWorldMatrix(), (void)leaf.composedPose();
        SCOPED_TRACE(c.change);
        c.apply(top, mid, rt);

        // Built from the local values as they stand after the change: this tests that the leaf
        // agrees with its chain, not what the setter wrote.
        Mat4 expected(1);
        Quat turn = identityQuat();
        Vec3 scale(1);
        Transform::ComposedPose composed;
        std::vector<const Transform*> chain;
        // Climbs from the leaf and inserts at the front, so the loop below runs from the top down,
        // whatever parent the change left in place.
        for (const Transform* t = &leaf; t; t = t->parent()) chain.insert(chain.begin(), t);
        for (const Transform* t : chain) {
            expected =
                expected * trsMatrix(t->localPosition(), t->localRotation(), t->localScale());
            turn = glm::normalize(turn * t->localRotation());
            scale *= t->localScale();
            // Uses the rotation and scale of the transforms above, so both are updated only
            // afterwards. With the starting values the mid lands at (0, 1, 0) + (2, 0, 0) = (2, 1,
            // 0); the leaf's (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2) and ends at (2,
            // 1, -2).
            composed.position += composed.rotation * (composed.scale * t->localPosition());
            composed.rotation = composed.rotation * t->localRotation();
            composed.scale *= t->localScale();
        }
        // The fourth column of the matrix holds the translation.
        expectVec(leaf.position(), Vec3(expected[3]), 1e-4f);
        EXPECT_TRUE(sameRotation(leaf.rotation(), turn));
        expectVec(leaf.lossyScale(), scale, 1e-5f);
        expectVec(leaf.composedPose().position, composed.position, 1e-5f);
        EXPECT_TRUE(sameRotation(leaf.composedPose().rotation, composed.rotation));
        // Compares the three axis columns and the translation, leaving out the bottom row.
        for (int k = 0; k < 4; ++k)
            expectVec(Vec3(leaf.localToWorldMatrix()[k]), Vec3(expected[k]), 1e-4f);
    }
}
