/*
 * Checks how a pose starts its hand and foot interactions on a character's interaction system.
 * Each test builds a fresh scene, asks the pose to run one side or both, and compares the returned
 * flag with the effectors that are really in interaction. The two can differ: a call may return
 * false although one side has started.
 */
#include "toolkit/props/body_interaction_pose.h"

#include <gtest/gtest.h>

#include "engine/anim/ik/full_body_ik.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;
using namespace Tamsel;

namespace {

using E = FullBodyEffector;

// A character with an interaction system, and a pose whose objects have a target for their
// effector, except for the hands the flags leave unreachable.
struct PoseScene {
    // Feet can be reached in each scene; the flags affect the hands alone. The interaction system
    // sits on the same object as the body solver, which is added first.
    explicit PoseScene(bool leftHand = true, bool rightHand = true) {
        SceneObject* body = rt.createObject("Body");
        body->addComponent<FullBodyIk>();
        system = body->addComponent<InteractionSystem>();
        pose = rt.createObject("Pose")->addComponent<BodyInteractionPose>();
        pose->handsTarget = side(E::LeftHand, E::RightHand, leftHand, rightHand);
        pose->feetTarget = side(E::LeftFoot, E::RightFoot, true, true);
    }
    BodyInteractionSide side(E left, E right, bool leftReachable, bool rightReachable) {
        BodyInteractionSide s;
        s.leftEffector = left;
        s.rightEffector = right;
        // An unreachable side still gets an object with a target, but that target is for the body
        // effector. The hand's start then fails for want of a matching target, not because of a
        // null object.
        s.leftObj = object("LeftGrip", leftReachable ? left : E::Body);
        s.rightObj = object("RightGrip", rightReachable ? right : E::Body);
        return s;
    }
    InteractionObject* object(const std::string& name, E effector) {
        SceneObject* o = rt.createObject(name);
        auto* io = o->addComponent<InteractionObject>();
        // The target is a child of the interaction object, so a target has to be found by looking
        // below the object.
        rt.createObject("Target", &o->transform())->addComponent<InteractionTarget>()->effector =
            effector;
        return io;
    }

    Runtime rt;
    InteractionSystem* system = nullptr;
    BodyInteractionPose* pose = nullptr;
};

}  // namespace

TEST(BodyInteractionPose, HandsStartByPartAndReportWhetherAllStarted) {
    struct Case {
        SidePart part;
        bool leftReachable;
        bool rightReachable;
        bool result;
        bool left;
        bool right;
    };
    // Columns are part, left and right reachable, returned flag, then left and right running. In
    // the third row the left hand fails and the right one starts, so the result is false with one
    // hand busy. The last row passes a value outside the parts used above, which starts nothing
    // and returns false.
    const Case cases[] = {
        {SidePart::Left, true, false, true, true, false},
        {SidePart::Right, true, false, false, false, false},
        {SidePart::All, false, true, false, false, true},  // the right one is still tried
        {SidePart::All, true, true, true, true, true},
        {static_cast<SidePart>(7), true, true, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "part " << static_cast<int>(c.part) << " reachable "
                                        << c.leftReachable << c.rightReachable);
        PoseScene s(c.leftReachable, c.rightReachable);
        EXPECT_EQ(s.pose->RunHands(c.part, *s.system, false), c.result);
        EXPECT_EQ(s.system->isInInteraction(E::LeftHand), c.left);
        EXPECT_EQ(s.system->isInInteraction(E::RightHand), c.right);
    }
}

TEST(BodyInteractionPose, HandsStopWhatRunsButFeetJoinIt) {
    PoseScene s;
    EXPECT_TRUE(s.pose->RunFeet(SidePart::All, *s.system, false));
    EXPECT_TRUE(s.system->isInInteraction(E::LeftFoot));
    EXPECT_TRUE(s.system->isInInteraction(E::RightFoot));

    // Starting a hand ends the foot interactions first, so the left foot is free again for the
    // calls below.
    EXPECT_TRUE(s.pose->RunHands(SidePart::Left, *s.system, false));
    EXPECT_FALSE(s.system->isInInteraction(E::LeftFoot));
    EXPECT_TRUE(s.system->isInInteraction(E::LeftHand));

    // A busy effector only starts again when interrupting.
    EXPECT_TRUE(s.pose->RunFeet(SidePart::Left, *s.system, false));
    EXPECT_FALSE(s.pose->RunFeet(SidePart::Left, *s.system, false));
    EXPECT_TRUE(s.pose->RunFeet(SidePart::Left, *s.system, true));
    // The hand has kept running through all three foot calls, the interrupting one included.
    EXPECT_TRUE(s.system->isInInteraction(E::LeftHand));
}
