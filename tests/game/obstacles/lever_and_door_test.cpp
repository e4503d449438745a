/*
 * Plays a whole lever pull in a physics scene: the player is steered into the post, enters the
 * OpenRocker state with both hands on the handle, and is let go once the arm is down. The lever
 * passes its switches on to the objects in its connects list, here a lock door and a probe that
 * keeps what it hears. The checks follow a timetable counted from the pull, so changing one wait,
 * or the lever's own timing, shifts the checks after it.
 */
#include <gtest/gtest.h>

#include "engine/anim/ik/full_body_ik.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/joints/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "game/character/player_body.h"
#include "game/obstacles/obstacle_button.h"
#include "game/obstacles/obstacle_lock_door.h"
#include "game/obstacles/obstacle_rocker.h"
#include "tests/game/states/state_scene.h"

using namespace engine;
using namespace gametest;

namespace {

// Hears what a lever switches.
struct SwitchProbe : Component, IObstacleButton {
    // Keeps order and repeats, so comparing the whole list also shows that no switch was sent
    // twice.
    std::vector<bool> heard;
    void ChangeType(bool value) override { heard.push_back(value); }
};

struct LeverRig {
    ObstacleRocker* lever = nullptr;
    Transform* arm = nullptr;
    Transform* handle = nullptr;
    ObstacleLockDoor* door = nullptr;
    SwitchProbe* probe = nullptr;
};

// A lever post in the player's way at z = 1.5 with its arm and handle, connected to a lock
// door off to the side (kinematic on a sprung hinge) and to a probe.
LeverRig buildLever(StateScene& g, bool autoClose) {
    LeverRig r;
    SceneObject* post = g.rt.createObject("Lever");
    post->transform().setPosition({0, 0.6f, 1.5f});
    post->addComponent<BoxCollider>(Vec3(0.6f, 1.2f, 0.3f));
    SceneObject* arm = g.rt.createObject("Arm", &post->transform());
    arm->transform().setLocalPosition({0, 0.4f, -0.2f});
    SceneObject* handle = g.rt.createObject("Handle", &arm->transform());
    // The offsets add up to a handle at (0, 1.4, 1.3): 0.6 + 0.4 + 0.4 high, and just in front of
    // the post's face at z = 1.5 - 0.15 = 1.35.
    handle->transform().setLocalPosition({0, 0.4f, 0});

    SceneObject* doorObject = g.rt.createObject("Door");
    doorObject->transform().setPosition({4.5f, 1.05f, 3});
    doorObject->addComponent<BoxCollider>(Vec3(1, 2, 0.1f));
    r.door = doorObject->addComponent<ObstacleLockDoor>();
    // The lines below use rig and joint at once, so both must be set when this call returns.
    r.door->EditorCheck();
    r.door->rig->setKinematic(true);
    r.door->rig->setMass(10);
    HingeJoint* hinge = r.door->joint.get();
    hinge->setAnchor({-0.5f, 0, 0});
    hinge->setAxis({0, 1, 0});
    hinge->setUseSpring(true);
    // The spring pulls towards -90 degrees, inside the limits of -100 to 0, but a kinematic body
    // does not yield to it: the door stays shut until it is unlocked.
    hinge->setSpring({60, 10, -90});
    hinge->setUseLimits(true);
    hinge->setLimits({-100, 0, 0});

    r.probe = g.rt.createObject("Bell")->addComponent<SwitchProbe>();
    r.lever = post->addComponent<ObstacleRocker>();
    r.lever->button = arm;
    r.lever->hand = handle;
    r.lever->autoClose = autoClose;
    r.lever->connects = {doorObject, &r.probe->object()};
    r.arm = &arm->transform();
    r.handle = &handle->transform();
    return r;
}

float armAngle(const LeverRig& r) {
    // Brings an angle above 180 to its negative form: 315 becomes -45, while 10 stays 10.
    float z = r.arm->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

}  // namespace

TEST(LeverAndLockDoor, APullOpensTheLeverReleasesThePullerAndSwingsTheDoorOpenForGood) {
    for (bool autoClose : {true, false}) {
        SCOPED_TRACE(autoClose ? "closes by itself" : "stays open");
        StateScene g;
        Character player = g.player({0.6f, 0.05f, -0.5f});
        LeverRig r = buildLever(g, autoClose);
        g.frames(1);
        FullBodyIk* ik = player.body->bodyIK.get();
        // Read before the pull, which puts the handle in its place; the release has to bring this
        // target back.
        Transform* handBefore = ik->leftHand().targetTransform();

        g.steer(-0.3f, 1);
        ASSERT_GE(
            g.runUntil([&] { return player.body->CurrentState() == PlayerType::OpenRocker; }, 3),
            0);
        const double pulled = g.rt.time().time;
        EXPECT_TRUE(r.lever->open);
        EXPECT_EQ(ik->leftHand().targetTransform(), r.handle);
        EXPECT_EQ(ik->rightHand().targetTransform(), r.handle);
        EXPECT_TRUE(ik->enabled());

        // It opens in 0.35 s, turning the puller to the handle, then lets it go.
        ASSERT_GE(
            g.runUntil([&] { return player.body->CurrentState() != PlayerType::OpenRocker; }, 1),
            0);
        EXPECT_NEAR(g.rt.time().time - pulled, 0.35, 0.03);
        EXPECT_EQ(player.body->CurrentState(), PlayerType::Alive);
        EXPECT_NEAR(armAngle(r), -45, 0.5f);
        Vec3 toHandle = r.handle->position() - player.bodyObject->transform().position();
        toHandle.y = 0;
        // With y dropped only the heading counts; a dot product above 0.9 means less than about 26
        // degrees off.
        EXPECT_GT(glm::dot(glm::normalize(toHandle), player.bodyObject->transform().forward()),
                  0.9f);
        EXPECT_EQ(ik->leftHand().targetTransform(), handBefore);
        EXPECT_EQ(ik->leftHand().positionWeight, 0);
        EXPECT_EQ(r.probe->heard, std::vector<bool>{true});
        EXPECT_FALSE(r.door->rig->isKinematic());

        // Still pushing into the open lever: nothing more happens. Then step back, or the
        // closing lever would be pulled again at once.
        g.seconds(0.8f);
        EXPECT_EQ(player.body->CurrentState(), PlayerType::Alive);
        EXPECT_EQ(r.probe->heard, std::vector<bool>{true});
        g.steer(0, -1);
        // 0.35 + 0.8 + 0.3 = 1.45 s after the pull, so the player has backed off before the lever
        // starts to close at 1.5 s.
        g.seconds(0.3f);
        g.steer(0, 0);
        g.seconds(0.35f);  // 1.8 s after the pull

        if (autoClose) {
            // 1.5 s after the pull it swings back in 0.15 s and tells the door, which stays free.
            EXPECT_NEAR(armAngle(r), 0, 0.5f);
            EXPECT_FALSE(r.lever->open);
            EXPECT_EQ(r.probe->heard, (std::vector<bool>{true, false}));
        } else {
            EXPECT_TRUE(r.lever->open);
            EXPECT_NEAR(armAngle(r), -45, 0.5f);
        }
        g.seconds(1.5f);
        // In the autoClose run the door has heard false by now, and that must not lock it again.
        EXPECT_FALSE(r.door->rig->isKinematic());
        EXPECT_LT(r.door->joint->angle(), -60);
    }
}

TEST(LeverAndLockDoor, AClosedLeverIsPulledAgainAndAnUnlockedDoorIgnoresFalse) {
    StateScene g;
    Character player = g.player({0.6f, 0.05f, -0.5f});
    LeverRig r = buildLever(g, true);
    g.frames(1);

    // Goes straight to the door before any pull, so the probe does not hear it and its list starts
    // with the lever's own true.
    r.door->ChangeType(false);
    g.seconds(0.5f);
    EXPECT_TRUE(r.door->rig->isKinematic());  // still locked

    g.steer(-0.3f, 1);
    ASSERT_GE(g.runUntil([&] { return player.body->CurrentState() == PlayerType::OpenRocker; }, 3),
              0);
    g.seconds(0.6f);
    g.steer(0, -1);
    g.seconds(0.3f);
    g.steer(0, 0);
    ASSERT_GE(g.runUntil([&] { return r.probe->heard.size() == 2; }, 2), 0);

    // Closed again, it is pulled again.
    g.steer(-0.3f, 1);
    ASSERT_GE(g.runUntil([&] { return player.body->CurrentState() == PlayerType::OpenRocker; }, 2),
              0);
    // Long enough for the 0.35 s opening, too short for the closing at 1.5 s, which would add
    // another false.
    g.seconds(0.5f);
    EXPECT_EQ(r.probe->heard, (std::vector<bool>{true, false, true}));
}
