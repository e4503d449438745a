/*
 * Runs the IK solvers and the interaction system on a humanoid rig built in code and judges them
 * by where the bones end up in world space. A test makes a Rig, adds components to its character,
 * sets targets and weights, and then steps the runtime by whole frames before reading the bones. A
 * static rig shows what a solver undoes by itself, while an animated one can be compared with a
 * second rig stepped in lockstep without IK. The interaction tests move the hands through the same
 * effectors, with the interaction system in charge of them while an interaction runs.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/ik/full_body_ik.h"
#include "engine/anim/ik/interaction_system.h"
#include "engine/anim/ik/look_at_ik.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;

// A standing rig facing +z at the origin, optionally animated by the shipped controller.
struct Rig {
    explicit Rig(bool animated = false) {
        character = rt.createObject("character");
        skeleton = buildHumanoidSkeleton(rt, character->transform());
        if (animated) {
            // The listener class lives in a higher layer; a plain behaviour stands in for it.
            StateBehaviourRegistry::add<StateBehaviour>("SingleAnimatorStateListener");
            auto* a = character->addComponent<Animator>();
            a->loadController(std::string(TEST_ASSETS_DIR) + "/anim/character.controller.json");
            StateBehaviourRegistry::remove("SingleAnimatorStateListener");
        }
    }
    // The target belongs to this rig's runtime, so the pointer must not be used after the Rig is
    // gone.
    Transform* makeTarget(const Vec3& p, const Quat& q = identityQuat()) {
        Transform& t = rt.createObject("target")->transform();
        t.setPositionAndRotation(p, q);
        return &t;
    }
    Vec3 pos(HumanBone b) const { return skeleton[b]->position(); }
    // The head's world rotation applied to the forward axis. This equals the look only because an
    // unturned head has no rotation relative to the character's forward direction.
    Vec3 lookDir() const { return skeleton[HumanBone::Head]->rotation() * kForward; }

    // Holds the objects that the pointers below and the targets refer to.
    Runtime rt;
    SceneObject* character;
    HumanoidSkeleton skeleton;
};

// Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN, hence
// the clamp. Neither vector may have zero length, since normalizing divides by it.
float degreesBetween(const Vec3& a, const Vec3& b) {
    return glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

}  // namespace

TEST(FullBodyIk, HandsReachReachableTargetsAndLimbsKeepTheirLengths) {
    struct Case {
        Vec3 target;
        FullBodyEffector effector;
        // The hand being solved and the upper arm its chain starts from. The forearm is taken as
        // the enum value right after the upper arm, so the check relies on that order.
        HumanBone hand, arm;
    };
    const Case cases[] = {
        {{0.25f, 1.2f, 0.35f},
         FullBodyEffector::RightHand,
         HumanBone::RightHand,
         HumanBone::RightArm},
        {{0.5f, 1.35f, 0.1f},
         FullBodyEffector::RightHand,
         HumanBone::RightHand,
         HumanBone::RightArm},
        {{-0.2f, 1.05f, 0.3f}, FullBodyEffector::LeftHand, HumanBone::LeftHand, HumanBone::LeftArm},
        {{-0.3f, 1.7f, 0.1f}, FullBodyEffector::LeftHand, HumanBone::LeftHand, HumanBone::LeftArm},
        {{0.0f, 1.15f, 0.35f}, FullBodyEffector::LeftHand, HumanBone::LeftHand, HumanBone::LeftArm},
    };
    for (bool animated : {false, true}) {
        for (const Case& c : cases) {
            // A fresh rig for each case, so no pose is carried over from the previous target.
            Rig rig(animated);
            auto* ik = rig.character->addComponent<FullBodyIk>();
            // A turn of 40 degrees, so that the rotation check cannot pass on an untouched hand.
            const Quat goalRot = angleAxis(40, kUp);
            ik->effector(c.effector).setTarget(rig.makeTarget(c.target, goalRot));
            ik->effector(c.effector).positionWeight = 1;
            ik->effector(c.effector).rotationWeight = 1;
            rig.rt.runFrames(30, kFrame);
            EXPECT_LT(glm::length(rig.pos(c.hand) - c.target), 0.01f)
                << c.target.x << "," << c.target.y << " anim " << animated;
            EXPECT_LT(angleBetween(rig.skeleton[c.hand]->rotation(), goalRot), 0.5f);
            // Bones only rotate: the forearm and upper arm keep their lengths.
            HumanBone fore = static_cast<HumanBone>(static_cast<int>(c.arm) + 1);
            // The upper arm is 0.28 m and the forearm 0.25 m, which makes 0.53 m the farthest the
            // hand can be from the shoulder.
            EXPECT_NEAR(glm::length(rig.pos(fore) - rig.pos(c.arm)), 0.28f, 1e-3f);
            EXPECT_NEAR(glm::length(rig.pos(c.hand) - rig.pos(fore)), 0.25f, 1e-3f);
        }
    }
}

TEST(FullBodyIk, WeightZeroLeavesTheAnimationAndOutOfReachStretchesTowardsTarget) {
    Rig rig(true);
    // The same animation without IK. Both rigs must be stepped by the same number of frames, or
    // their animations drift apart and the comparisons mean nothing.
    Rig reference(true);
    auto* ik = rig.character->addComponent<FullBodyIk>();
    ik->rightHand().setTarget(rig.makeTarget({0.3f, 1.2f, 0.3f}));
    // The target stays set, so the weight alone has to keep the solver off the arm.
    ik->rightHand().positionWeight = 0;
    rig.rt.runFrames(20, kFrame);
    reference.rt.runFrames(20, kFrame);
    EXPECT_LT(glm::length(rig.pos(HumanBone::RightHand) - reference.pos(HumanBone::RightHand)),
              1e-5f);

    // Half weight: half-way; then a target 2 m away: the arm points straight at it.
    ik->rightHand().positionWeight = 0.5f;
    rig.rt.frame(kFrame);
    reference.rt.frame(kFrame);
    // The blend starts from the animated hand of this very frame, which only the reference rig
    // still shows, as the solved rig has already moved its own.
    Vec3 mid = (reference.pos(HumanBone::RightHand) + Vec3(0.3f, 1.2f, 0.3f)) * 0.5f;
    EXPECT_LT(glm::length(rig.pos(HumanBone::RightHand) - mid), 0.01f);

    ik->rightHand().setTarget(rig.makeTarget({2.0f, 1.4f, 1.0f}));
    ik->rightHand().positionWeight = 1;
    rig.rt.frame(kFrame);
    reference.rt.frame(kFrame);
    // Read after the solve, so the direction is measured from where the arm really starts, even if
    // the torso moved.
    Vec3 shoulder = rig.pos(HumanBone::RightArm);
    EXPECT_LT(
        degreesBetween(rig.pos(HumanBone::RightHand) - shoulder, Vec3(2.0f, 1.4f, 1.0f) - shoulder),
        1.0f);
    // 0.28 + 0.25 = 0.53, a straight arm. The 5 mm of slack still lets the elbow bend by about 16
    // degrees.
    EXPECT_NEAR(glm::length(rig.pos(HumanBone::RightHand) - shoulder), 0.53f, 0.005f);

    // Disabled: the arm is back in the animated pose at once.
    ik->setEnabled(false);
    rig.rt.frame(kFrame);
    reference.rt.frame(kFrame);
    EXPECT_LT(glm::length(rig.pos(HumanBone::RightHand) - reference.pos(HumanBone::RightHand)),
              1e-5f);
}

TEST(FullBodyIk, StaticRigReturnsToRestWhenTheHandLetsGo) {
    Rig rig;  // nothing animates the arm: only the solver's own fix restores it
    // Taken before the first frame, while no solver has touched the arm.
    const Vec3 rest = rig.pos(HumanBone::LeftHand);
    auto* ik = rig.character->addComponent<FullBodyIk>();
    ik->leftHand().setTarget(rig.makeTarget({-0.3f, 1.3f, 0.3f}));
    ik->leftHand().positionWeight = 1;
    rig.rt.runFrames(5, kFrame);
    // The component stays enabled: dropping the weight must be enough to undo the bend, and within
    // one frame.
    ik->leftHand().positionWeight = 0;
    rig.rt.frame(kFrame);
    EXPECT_LT(glm::length(rig.pos(HumanBone::LeftHand) - rest), 1e-5f);
}

// The solvers put back only what they bent: a bone they leave alone keeps the pose something
// else gave it (a script, a limp body's bones), also while the solver has no weight at all.
TEST(FullBodyIk, SolversPutBackOnlyTheBonesTheyBent) {
    Rig rig;  // nothing animates
    auto* ik = rig.character->addComponent<FullBodyIk>();
    auto* look = rig.character->addComponent<LookAtIk>();
    // Present but without weight, so it has no reason to write to the head.
    look->solver.IKPositionWeight = 0;
    ik->leftHand().setTarget(rig.makeTarget({-0.3f, 1.3f, 0.3f}));
    ik->leftHand().positionWeight = 1;
    rig.rt.runFrames(3, kFrame);
    // Posed after the solvers have already run for three frames, so a solver that restored a pose
    // remembered from earlier would overwrite these rotations.
    for (HumanBone b : {HumanBone::RightArm, HumanBone::LeftUpLeg, HumanBone::Head}) {
        rig.skeleton[b]->setLocalRotation(angleAxis(30, kForward));
    }
    // One sample serves for the three bones because they were given the same rotation. Reading it
    // back from the transform lets the check below compare exactly.
    const Quat posed = rig.skeleton[HumanBone::Head]->localRotation();
    const Vec3 leftHand = rig.pos(HumanBone::LeftHand);
    rig.rt.runFrames(3, kFrame);
    for (HumanBone b : {HumanBone::RightArm, HumanBone::LeftUpLeg, HumanBone::Head}) {
        EXPECT_EQ(rig.skeleton[b]->localRotation(), posed) << humanBoneName(b);
    }
    // The solved arm must hold still as well: undoing and solving again in each frame must not add
    // up to a drift.
    EXPECT_LT(glm::length(rig.pos(HumanBone::LeftHand) - leftHand), 1e-5f);
}

TEST(LookAtIk, HeadTurnsTowardTargetsInsideTheLimitAndStopsAtIt) {
    struct Case {
        Vec3 target;
        // The cases fit a limit of 180 * (1 - clampWeight) degrees from forward: 0.5 gives 90 and
        // 0.75 gives 45.
        float clampWeight;
        float expectedOffTarget;  // degrees between the look and the target
        float maxFromForward;
    };
    const Vec3 head{0, 1.56f, 0};
    // For the target behind, (0.3, 0, -1) lies 180 - atan(0.3) = 163.3 degrees from forward. The
    // look stops at 90, which leaves 73.3 degrees to the target.
    const Case cases[] = {
        {head + Vec3(1, 0.3f, 1), 0.5f, 0, 90},       // 45 degrees left-up: free
        {head + Vec3(-1, -0.5f, 0.2f), 0.5f, 0, 90},  // near 80 degrees right-down: free
        {head + Vec3(0.3f, 0, -1), 0.5f, 73.3f, 90},  // behind: stops at 90 degrees
        {head + Vec3(1, 0, 0), 0.75f, 45, 45},        // 90 degrees with a 45-degree cone
    };
    for (const Case& c : cases) {
        Rig rig;
        auto* look = rig.character->addComponent<LookAtIk>();
        look->solver.setTarget(rig.makeTarget(c.target));
        look->solver.clampWeight = c.clampWeight;
        rig.rt.runFrames(3, kFrame);
        // Measured from the head's position after the solve, because the turning spine carries the
        // head away from where it started.
        Vec3 toTarget = c.target - rig.pos(HumanBone::Head);
        EXPECT_NEAR(degreesBetween(rig.lookDir(), toTarget), c.expectedOffTarget, 1.0f)
            << c.target.x << "," << c.target.z;
        EXPECT_LE(degreesBetween(rig.lookDir(), kForward), c.maxFromForward + 0.5f);
        // The upper spine takes part of the turn.
        EXPECT_GT(angleBetween(rig.skeleton[HumanBone::Spine2]->rotation(), identityQuat()), 5.0f);
    }
}

TEST(LookAtIk, WeightBlendsFromTheAnimatedLook) {
    Rig rig;
    auto* look = rig.character->addComponent<LookAtIk>();
    // A bare position instead of a target transform. It is level with the head, so the full turn
    // is exactly 45 degrees and half the weight should give 22.5.
    look->solver.IKPosition = rig.pos(HumanBone::Head) + Vec3(1, 0, 1);  // 45 degrees
    look->solver.IKPositionWeight = 0;
    rig.rt.frame(kFrame);
    EXPECT_LT(degreesBetween(rig.lookDir(), kForward), 0.01f);
    look->solver.IKPositionWeight = 0.5f;
    rig.rt.frame(kFrame);
    EXPECT_NEAR(degreesBetween(rig.lookDir(), kForward), 22.5f, 0.5f);
}

TEST(InteractionSystem, HandMovesToTheTargetOverTheObjectsTimingAndLetsGo) {
    Rig rig(true);
    auto* ik = rig.character->addComponent<FullBodyIk>();
    auto* interactions = rig.character->addComponent<InteractionSystem>();
    SceneObject* lever = rig.rt.createObject("lever");
    lever->transform().setPosition({0.3f, 1.1f, 0.4f});
    auto* obj = lever->addComponent<InteractionObject>();
    // In frames of 0.02 s: 20 to reach, 10 to hold and 20 to release.
    obj->reachTime = 0.4f;
    obj->holdTime = 0.2f;
    obj->releaseTime = 0.4f;
    SceneObject* grip = rig.rt.createObject("grip", &lever->transform());
    grip->addComponent<InteractionTarget>()->effector = FullBodyEffector::RightHand;
    // The lever does not move during the test, so one reading of the grip's position stays valid.
    const Vec3 goal = grip->transform().position();

    // The object carries a target for the right hand only, so the left hand is refused before any
    // interaction starts.
    EXPECT_FALSE(interactions->startInteraction(FullBodyEffector::LeftHand, obj, false))
        << "no left target";
    ASSERT_TRUE(interactions->startInteraction(FullBodyEffector::RightHand, obj, false));
    auto distance = [&] { return glm::length(rig.pos(HumanBone::RightHand) - goal); };
    rig.rt.frame(kFrame);
    // Taken one frame into the reach, as the yardstick for the checks at half-way and after the
    // release.
    float start = distance();
    EXPECT_GT(start, 0.1f);
    rig.rt.runFrames(9, kFrame);  // half the reach
    // Two bounds: the hand has not jumped to the goal, yet it has covered at least a fifth of the
    // way.
    EXPECT_GT(distance(), 0.02f);
    EXPECT_LT(distance(), start * 0.8f);
    // 21 frames in total, or 0.42 s: just past the reach and well inside the hold.
    rig.rt.runFrames(11, kFrame);  // reached, holding
    EXPECT_LT(distance(), 0.01f);
    EXPECT_TRUE(interactions->isInInteraction(FullBodyEffector::RightHand));
    EXPECT_EQ(interactions->interactionObject(FullBodyEffector::RightHand), obj);

    EXPECT_FALSE(interactions->startInteraction(FullBodyEffector::RightHand, obj, false)) << "busy";
    interactions->pauseInteraction(FullBodyEffector::RightHand);
    // One second is longer than the remaining hold and release together, so without the pause the
    // hand would have let go.
    rig.rt.runFrames(50, kFrame);  // paused: still holding
    EXPECT_LT(distance(), 0.01f);
    interactions->resumeInteraction(FullBodyEffector::RightHand);
    // About 0.18 s of hold and 0.4 s of release remain, which is 29 frames; 35 leaves a few to
    // spare.
    rig.rt.runFrames(35, kFrame);  // hold and release run out
    EXPECT_FALSE(interactions->isInInteraction(FullBodyEffector::RightHand));
    EXPECT_EQ(ik->rightHand().positionWeight, 0);
    // Not compared with the full start distance, because the animation has moved the hand on in
    // the meantime.
    EXPECT_GT(distance(), start * 0.9f);
}

TEST(InteractionSystem, InterruptStopAndRestoredEffectors) {
    Rig rig;
    auto* ik = rig.character->addComponent<FullBodyIk>();
    auto* interactions = rig.character->addComponent<InteractionSystem>();
    Transform* pose = rig.makeTarget({-0.25f, 1.0f, 0.3f});
    // The effector is in use before any interaction begins, so there is something to hand back
    // later.
    ik->leftHand().setTarget(pose);
    ik->leftHand().positionWeight = 1;

    auto makeObject = [&](const Vec3& p) {
        SceneObject* o = rig.rt.createObject("thing");
        o->transform().setPosition(p);
        auto* obj = o->addComponent<InteractionObject>();
        // With no reach time the hand is on the object after a single frame.
        obj->reachTime = 0;
        rig.rt.createObject("t", &o->transform())->addComponent<InteractionTarget>()->effector =
            FullBodyEffector::LeftHand;
        return obj;
    };
    InteractionObject* a = makeObject({-0.3f, 1.3f, 0.2f});
    InteractionObject* b = makeObject({-0.1f, 1.1f, 0.4f});
    ASSERT_TRUE(interactions->startInteraction(FullBodyEffector::LeftHand, a, false));
    rig.rt.frame(kFrame);
    EXPECT_LT(glm::length(rig.pos(HumanBone::LeftHand) - Vec3(-0.3f, 1.3f, 0.2f)), 0.01f);
    // The last argument allows a busy hand to be taken over; with false, the test above shows the
    // call is refused.
    EXPECT_TRUE(interactions->startInteraction(FullBodyEffector::LeftHand, b, true));
    rig.rt.frame(kFrame);
    EXPECT_LT(glm::length(rig.pos(HumanBone::LeftHand) - Vec3(-0.1f, 1.1f, 0.4f)), 0.01f);

    // Stopping hands the effector back to the pose target it had before.
    EXPECT_TRUE(interactions->stopInteraction(FullBodyEffector::LeftHand));
    // Nothing is running any more, so a second stop reports false.
    EXPECT_FALSE(interactions->stopInteraction(FullBodyEffector::LeftHand));
    // Two interactions ran in a row, yet the effector returns to the pose target and not to the
    // first object's.
    EXPECT_EQ(ik->leftHand().targetTransform(), pose);
    rig.rt.frame(kFrame);
    EXPECT_LT(glm::length(rig.pos(HumanBone::LeftHand) - pose->position()), 0.01f);

    // A destroyed object ends its interaction.
    ASSERT_TRUE(interactions->startInteraction(FullBodyEffector::LeftHand, a, false));
    // Destroyed right after the start, before a frame has run. The pointer a must not be used from
    // here on.
    rig.rt.destroy(&a->object());
    rig.rt.runFrames(2, kFrame);
    EXPECT_FALSE(interactions->isInInteraction(FullBodyEffector::LeftHand));
    // A null object is refused even when interrupting is allowed.
    EXPECT_FALSE(interactions->startInteraction(FullBodyEffector::LeftHand, nullptr, true));
}
