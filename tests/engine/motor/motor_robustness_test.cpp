/*
 * Pushes the character hard into awkward geometry and checks that it neither gets stuck inside it,
 * passes through it nor trembles. Free functions build obstacle courses for one test that measures
 * overlap after each step; the others build steep faces, wedges and thin walls in place. Each case
 * gets a MotorScene of its own, so nothing carries over. Where rest or jitter is measured, the
 * character first gets time to arrive before its movement is tracked.
 */
#include "motor_fixture.h"

using namespace motor_test;

namespace {

// A scene the character walks into for a while; it must never end a step inside anything.
struct Obstacles {
    const char* name;
    // A plain function pointer, so a course can only depend on the scene it is given.
    void (*build)(MotorScene&);
    Vec3 walk;
};

void wallAhead(MotorScene& s) {
    s.box("Wall", {0, 1.5f, 2}, {6, 3, 0.4f});
}
void corner(MotorScene& s) {
    // The inner faces are at x = -1 and z = 3, and the walk heads for both at once.
    s.box("Left", {-1.2f, 1.5f, 2}, {0.4f, 3, 4});
    s.box("Front", {0, 1.5f, 3.2f}, {3, 3, 0.4f});
}
void tiltedWall(MotorScene& s) {
    s.box("Tilted", {0, 1.5f, 2}, {6, 4, 0.4f}, angleAxis(25, kRight));
}
void pillars(MotorScene& s) {
    for (int i = 0; i < 5; ++i) {
        // Pillars stand 0.5 apart, every other one set back by 0.3, and each is turned 20 degrees
        // further than the last. The gaps are narrower than the capsule, so it is pressed against
        // corners and edges at changing angles.
        s.box("Pillar", {-1.0f + 0.5f * i, 1, 2.0f + 0.3f * (i % 2)}, {0.3f, 2, 0.3f},
              angleAxis(20.0f * i, kUp));
    }
}
void lowCeiling(MotorScene& s) {
    // The underside is about 2 high at the middle, and the tilt brings the end facing the
    // character down by about 0.28.
    s.box("Ceiling", {0, 2.5f, 4}, {6, 1, 4}, angleAxis(-8, kRight));
}
void stairs(MotorScene& s) {
    // Height grows by twice the rise of the centre, so each box reaches down to y = 0. The tops
    // are at 0.2, 0.6, 1.0 and so on, and the fronts are 0.4 apart from z = 2.
    for (int i = 0; i < 6; ++i)
        s.box("Stair", {0, 0.1f + 0.2f * i, 2.0f + 0.4f * i + 2}, {3, 0.2f + 0.4f * i, 4});
}

}  // namespace

TEST(MotorRobustness, NeverEndsAStepInsideAnything) {
    std::vector<Obstacles> scenes{
        {"wall ahead", wallAhead, {0, 0, 8}},
        {"into a corner", corner, {-4, 0, 6}},
        {"overhanging wall", tiltedWall, {0, 0, 6}},
        {"between pillars", pillars, {0.5f, 0, 7}},
        {"under a sloping ceiling", lowCeiling, {0, 0, 5}},
        {"up stairs", stairs, {0.3f, 0, 6}},
    };
    for (const Obstacles& o : scenes) {
        SCOPED_TRACE(o.name);
        MotorScene scene;
        scene.floor();
        o.build(scene);
        CharacterMotor* m = scene.character({0, 0, 0});
        scene.controller.walk = o.walk;
        int inside = 0;
        // The heading turns take effect after steps 30, 60, 90 and 120, 140 degrees in all.
        for (int i = 0; i < 150; ++i) {
            scene.steps(1);
            // Tested after each step, so an overlap that is resolved a step later still counts.
            if (scene.insideSomething(*m)) ++inside;
            // Swing the heading now and then so the capsule is pushed into every face.
            if (i % 30 == 29) scene.controller.walk = angleAxis(35, kUp) * scene.controller.walk;
        }
        EXPECT_EQ(inside, 0);
    }
}

TEST(MotorRobustness, PushingIntoSteepWallsDoesNotJitter) {
    CharacterMotorSettings s;
    // Below all four angles, so none of the faces may be stood on; 55 degrees comes closest.
    s.maxStableSlopeAngle = 50;
    for (float degrees : {55.0f, 65.0f, 80.0f, 90.0f}) {
        SCOPED_TRACE(degrees);
        MotorScene scene;
        scene.floor();
        // A steep face rising towards +z from its foot at z = 1.
        float a = glm::radians(degrees);
        Vec3 n{0, std::cos(a), -std::sin(a)};
        Vec3 foot{0, 0, 1};
        // Unit vector up the slope, (0, sin a, cos a); for a vertical face that is straight up.
        Vec3 upTheFace = glm::cross(kRight, n);
        // Half the thickness behind the face and half its length of 6 up it, which puts the lower
        // edge of the face at foot.
        scene.box("Steep", foot - n * 0.5f + upTheFace * 3.0f, {6, 1, 6},
                  angleAxis(-degrees, kRight));
        CharacterMotor* m = scene.character({0, 0, 0}, s);
        scene.controller.walk = {0.5f, 0, 6};
        // 30 steps at 6 units/s would cover 3.6 units, so the character is pressed against the
        // face before heights are compared.
        scene.steps(30);
        float lowest = 1e9f, highest = -1e9f;
        int unstable = 0;
        for (int i = 0; i < 100; ++i) {
            scene.steps(1);
            lowest = std::min(lowest, m->transientPosition().y);
            highest = std::max(highest, m->transientPosition().y);
            if (!m->groundingStatus().isStableOnGround) ++unstable;
        }
        // Climbing a little and slipping back would show up as a change in height, even if the
        // character never lost the floor.
        EXPECT_LT(highest - lowest, 0.001f);
        EXPECT_EQ(unstable, 0);
        EXPECT_LT(m->transientPosition().z, 1.0f);
    }
}

TEST(MotorRobustness, WalkingIntoANarrowCornerComesToRest) {
    struct Corner {
        const char* name;
        float opening;  // degrees between two walls meeting at (0, 0, 3); 0: two posts
        float restZ;
    };
    float r = CharacterMotorSettings{}.capsuleRadius;
    // A circle touching both walls has its centre r / sin(half the opening) from where they meet.
    // With r = 0.5 and 40 degrees that is about 1.46, so z is about 1.54.
    auto wedgeRest = [&](float opening) { return 3 - r / std::sin(glm::radians(opening / 2)); };
    // For the posts, each edge is 0.3 off the middle at z = 2.7; with a radius of 0.5 the centre
    // stays sqrt(0.25 - 0.09) = 0.4 in front, at z = 2.3.
    std::vector<Corner> corners{{"20 degree wedge", 20, wedgeRest(20)},
                                {"40 degree wedge", 40, wedgeRest(40)},
                                {"70 degree wedge", 70, wedgeRest(70)},
                                // A gap of 0.6 between two posts: the capsule rests on both.
                                {"gap between posts", 0, 2.7f - std::sqrt(r * r - 0.09f)}};
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        MotorScene scene;
        scene.floor();
        for (float side : {-1.0f, 1.0f}) {
            if (c.opening == 0) {
                scene.box("Post", {side * 0.8f, 1.5f, 3}, {1, 3, 0.6f});
                continue;
            }
            Quat q = angleAxis(side * c.opening / 2, kUp);
            // along runs from the meeting point towards the character, and out points away from
            // the wedge's middle.
            Vec3 along = q * Vec3(0, 0, -1);
            Vec3 out = q * Vec3(-side, 0, 0);
            // Shifted by half the length and half the thickness, so the inner faces meet exactly
            // at z = 3.
            scene.box("Wall", Vec3(0, 1.5f, 3) + along * 2.0f + out * 0.2f, {0.4f, 3, 4}, q);
        }
        // Starts off centre and walks slightly sideways, so it meets one side before the other and
        // has to settle between them.
        CharacterMotor* m = scene.character({0.1f, 0, -1});
        scene.controller.walk = {0.2f, 0, 6};
        scene.steps(100);
        Vec3 rest = m->transientPosition();
        float wander = 0;
        for (int i = 0; i < 50; ++i) {
            scene.steps(1);
            // Keeps the greatest distance from the resting place, so swinging out and back counts
            // too.
            wander = std::max(wander, glm::length(m->transientPosition() - rest));
        }
        EXPECT_LT(wander, 0.002f);
        EXPECT_NEAR(rest.z, c.restZ, 0.05f);
        EXPECT_FALSE(scene.insideSomething(*m));
    }
}

TEST(MotorRobustness, ThinWallsHoldAtTheHighestSpeeds) {
    for (float thickness : {0.05f, 0.1f, 0.2f}) {
        // At 15 units/s a step covers 0.3, six times the thinnest wall, so testing only the end
        // position of a step could miss it.
        for (float speed : {5.0f, 10.0f, 15.0f}) {
            SCOPED_TRACE(testing::Message() << thickness << " thick at " << speed);
            MotorScene scene;
            scene.floor();
            scene.box("Wall", {0, 1.5f, 3}, {6, 3, thickness});
            CharacterMotor* m = scene.character({0, 0, 0});
            scene.controller.walk = {0, 0, speed};
            scene.steps(60);
            // The centre has to stop a radius before the near face: 3 - 0.05 - 0.5 = 2.45 for a
            // wall 0.1 thick.
            EXPECT_LT(m->transientPosition().z, 3 - thickness / 2 - m->capsuleRadius() + 0.001f);
        }
        // Falling at 30 units/s onto a thin floor.
        SCOPED_TRACE(testing::Message() << thickness << " thick floor");
        MotorScene scene;
        scene.box("Slab", {0, -thickness / 2, 0}, {6, thickness, 6});
        CharacterMotor* m = scene.character({0, 10, 0});
        m->setVelocity({0, -30, 0});
        // With no gravity the fall keeps its 30 units/s, or 0.6 per step, three times the thickest
        // slab. The 10 units take about 17 of the 40 steps.
        scene.controller.gravity = Vec3(0);
        scene.steps(40);
        EXPECT_NEAR(m->transientPosition().y, 0.0f, 0.011f);
        EXPECT_TRUE(m->groundingStatus().isStableOnGround);
    }
}
