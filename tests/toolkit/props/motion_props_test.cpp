/*
 * Checks props that move, turn, show or hide objects by stepping a runtime with fixed frame times,
 * so that speeds and durations become exact frame counts and angles. Most checks compare a pose
 * after a known time; the random choice is instead repeated over many seeds. Turning is measured
 * as yaw, which wraps at 180 degrees, so comparisons across the wrap need care.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "toolkit/props/floating_stuff.h"
#include "toolkit/props/random_active_child.h"
#include "toolkit/props/roataion_yoyo.h"
#include "toolkit/props/rotate_self.h"
#include "toolkit/props/target_pose.h"
#include "toolkit/props/trigger_inn_out.h"

using namespace engine;
using namespace Tamsel;

namespace {

constexpr float kFrame = 1.0f / 60;

void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Degrees the object has turned about world up, in (-180, 180].
float yaw(const Transform& t) {
    // With x as the first argument, a forward of +z reads 0 and one of +x reads 90. Yaw therefore
    // grows from +z towards +x, then on to -z at 180.
    Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

TEST(RotateSelf, WindsUpToFullSpeedThenSlowsToAStopAndStaysStill) {
    Runtime rt;
    auto* spin = rt.createObject("Fan")->addComponent<RotateSelf>();
    spin->aroundSelf = true;
    spin->TimeUpdate(10);
    EXPECT_TRUE(spin->running);
    // The speed change per frame: 240 such steps add up to 20, which is four seconds at 60 frames
    // per second.
    EXPECT_NEAR(spin->addSpeed, 20.0f / 240, 1e-6f);

    // 300 frames leave a margin over those 240 steps, and the speed must stop at the maximum
    // rather than pass it.
    rt.runFrames(300, kFrame);
    EXPECT_FLOAT_EQ(spin->speed, spin->maxSpeed);

    // Not more than slowTime seconds left: down by addSpeed a frame, turning by the new speed.
    spin->TimeUpdate(3);
    EXPECT_FALSE(spin->running);
    int frames = 0;
    // The frame limit ends the loop if the speed never reaches zero; the count check after it then
    // fails.
    while (spin->speed > 0 && frames < 1000) {
        const float before = spin->speed;
        // Yaw can jump from 179.9 to -179.9 within a frame, a raw difference of -359.8. The
        // remainder by 360 taken below turns that into the true step of 0.2.
        const float yawBefore = yaw(spin->transform());
        rt.frame(kFrame);
        // The last step may be larger than the speed left, so the expected speed is cut off at
        // zero and never turns the fan backwards.
        const float expected = std::max(before - spin->addSpeed, 0.0f);
        ASSERT_NEAR(spin->speed, expected, 1e-4f);
        // Clockwise about world up.
        ASSERT_NEAR(std::remainder(yaw(spin->transform()) - yawBefore, 360.0f), expected * kFrame,
                    1e-3f);
        ++frames;
    }
    // One frame of slack allows for rounding in the repeated subtraction.
    EXPECT_NEAR(frames, 240, 1);

    const Vec3 still = spin->transform().forward();
    rt.runFrames(30, kFrame);
    EXPECT_EQ(spin->speed, 0);
    expectNear(spin->transform().forward(), still, 1e-6f);
    expectNear(spin->transform().position(), Vec3(0));
}

TEST(RotateSelf, PivotAndDirectionOfTheSpin) {
    struct Case {
        bool aroundSelf;
        bool clockwise;
        Vec3 end;  // where an object starting at (5, 0, 0) is after a quarter turn
    };
    // Clockwise follows growing yaw, so an arm at +x (yaw 90) swings to -z (yaw 180) about the
    // world origin. Spinning around itself leaves the position alone.
    const Case cases[] = {
        {true, true, {5, 0, 0}}, {false, true, {0, 0, -5}}, {false, false, {0, 0, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "aroundSelf " << c.aroundSelf << " clockwise " << c.clockwise);
        Runtime rt;
        SceneObject* o = rt.createObject("Arm");
        o->transform().setPosition({5, 0, 0});
        auto* spin = o->addComponent<RotateSelf>();
        spin->aroundSelf = c.aroundSelf;
        spin->clockwise = c.clockwise;
        spin->running = true;
        // Speed starts at its maximum, so no wind-up shortens the turn: 4 frames of 0.25 s at 90
        // degrees per second make 90 degrees.
        spin->speed = 90;
        spin->maxSpeed = 90;
        rt.runFrames(4, 0.25f);
        expectNear(o->transform().position(), c.end);
        // The object's own heading turns by the same quarter in all three cases, also when it
        // circles the origin.
        EXPECT_NEAR(std::abs(yaw(o->transform())), 90, 1e-3f);
    }
}

TEST(RoataionYoYo, SwingsBetweenBothPosesWithoutEnd) {
    Runtime rt;
    SceneObject* o = rt.createObject("Gate");
    o->addComponent<RoataionYoYo>()->YoYo({0, 60, 0}, {0, -60, 0}, 0.5f);
    for (int swing = 0; swing < 4; ++swing) {
        rt.runSeconds(0.5f, 0.05f);
        // Each swing lasts 0.5 s, so even swings end at the first pose, 60, and odd ones at the
        // second, -60.
        const float expected = swing % 2 == 0 ? 60 : -60;
        EXPECT_NEAR(yaw(o->transform()), expected, 0.5f) << "swing " << swing;
    }
}

TEST(FloatingStuff, BobsBetweenItsTurningHeightsWhileTurning) {
    Runtime rt;
    SceneObject* o = rt.createObject("Coin");
    o->transform().setLocalPosition({0, 2, 0});
    auto* f = o->addComponent<FloatingStuff>();
    f->Set(0.5f, 3, 90);

    // Both start beyond any height the coin reaches, so the first frame replaces them.
    float lowest = 10, highest = -10;
    int turns = 0;
    bool wasUp = true;
    for (int i = 0; i < 600; ++i) {
        rt.frame(kFrame);
        const float y = o->transform().localPosition().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        // A turn is a change of the direction flag between two frames, counted at the top and at
        // the bottom alike.
        if (f->upDown != wasUp) ++turns;
        wasUp = f->upDown;
    }
    EXPECT_FLOAT_EQ(f->oldY, 2);
    // The easing overshoots its turning heights by less than the 0.1 it aims past them; at the
    // top it turns back within the frame that got there.
    EXPECT_GT(highest, 2.45f);
    // The coin starts at 2 and rises by 0.5, so the top is 2.5; aiming 0.1 past it keeps the peak
    // below 2.6, and the low point above 1.9 in the same way.
    EXPECT_LT(highest, 2.6f);
    EXPECT_LE(lowest, 2.0f);
    EXPECT_GT(lowest, 1.9f);
    EXPECT_GE(turns, 4);
    // Ten seconds at 90 degrees per second: ten quarter turns, a whole number of half turns.
    EXPECT_NEAR(std::abs(yaw(o->transform())), 180, 0.5f);
}

TEST(RandomActiveChild, ShowsExactlyOneChildAndEachCanBeChosen) {
    std::vector<int> picked(3, 0);
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        Runtime rt;
        Random::seed(seed);
        SceneObject* parent = rt.createObject("Looks");
        // The children start hidden, so an active one can only have been shown by the component.
        for (int i = 0; i < 3; ++i) rt.createObject("Look", &parent->transform())->setActive(false);
        parent->addComponent<RandomActiveChild>();
        rt.frame(kFrame);
        int active = 0;
        for (int i = 0; i < 3; ++i) {
            if (parent->transform().child(i)->object().activeSelf()) {
                ++active;
                ++picked[static_cast<size_t>(i)];
            }
        }
        ASSERT_EQ(active, 1);
    }
    // Over 30 seeds each of the three children must have come up at least once, which catches a
    // range that leaves out the first or the last.
    for (int n : picked) EXPECT_GT(n, 0);

    Runtime rt;
    rt.createObject("Empty")->addComponent<RandomActiveChild>();
    rt.frame(kFrame);  // no child to show, nothing happens
}

TEST(TriggerInnOut, ShowsTheEffectOnlyForCountedColliders) {
    struct Case {
        const char* name;
        int layer;
        bool excluded;
        bool shows;
    };
    const Case cases[] = {{"counted", 8, false, true},
                          {"other layer", 9, false, false},
                          {"excluded", 8, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        SceneObject* zone = rt.createObject("Zone");
        zone->addComponent<BoxCollider>(Vec3(2))->setTrigger(true);
        SceneObject* effect = rt.createObject("Effect");
        effect->setActive(false);
        SceneObject* visitor = rt.createObject("Visitor");
        visitor->setLayer(c.layer);
        visitor->transform().setPosition({-4, 0, 0});
        visitor->addComponent<SphereCollider>(0.3f);
        visitor->addComponent<RigidBody>()->setKinematic(true);
        auto* t = zone->addComponent<TriggerInnOut>();
        t->layerMask = layerBit(8);
        t->system = effect;
        // This visitor is on the counted layer, so the exclusion list alone keeps the effect
        // hidden.
        if (c.excluded) t->withOut.push_back(&visitor->transform());

        // The visitor first spends some frames outside at x = -4, so that moving to the center is
        // a real entry.
        rt.runFrames(3, 0.02f);
        visitor->transform().setPosition({0, 0, 0});
        rt.runFrames(3, 0.02f);
        EXPECT_EQ(effect->activeSelf(), c.shows);
        visitor->transform().setPosition({4, 0, 0});
        rt.runFrames(3, 0.02f);
        // Leaving hides the effect again; in the two uncounted cases it has stayed hidden.
        EXPECT_FALSE(effect->activeSelf());
    }
}

TEST(TargetPose, ResetPutsTheObjectBackWhereItStarted) {
    Runtime rt;
    SceneObject* o = rt.createObject("Hand");
    o->transform().setPosition({1, 2, 3});
    auto* pose = o->addComponent<TargetPose>();
    // A frame passes before the move, so the pose taken at the start is (1, 2, 3) and not the
    // later one.
    rt.frame(kFrame);
    o->transform().setPosition({7, 7, 7});
    pose->Reset();
    expectNear(o->transform().position(), {1, 2, 3});
}
