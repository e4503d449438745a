/*
 * Drives a puppet, a set of jointed rigid bodies laid over a humanoid skeleton, through life,
 * death and back again in a small physics scene. A test builds a PuppetScene, picks a state and a
 * mode, steps frames and measures the bodies. While the character is alive the bodies follow the
 * animated bones; once it is dead the bones follow the bodies, so the same bone-to-body distance
 * checks both directions. State and mode work together: death switches the puppet to active
 * simulation, and coming back to plain animation takes a change of both.
 */
#include "engine/anim/puppet/puppet.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

using namespace engine;

namespace {

// Seconds per step; the distances expected below are worked out from it.
constexpr float kFrame = 0.02f;

// A floor with its top at y = 0 and a character standing at `height` above it: the
// animated rig and its puppet side by side under one parent, as templates lay them out.
struct PuppetScene {
    // The skeleton has to exist before the animator and the puppet are added, since both work on
    // its bones. The defaults give an unanimated character standing on a thick floor.
    explicit PuppetScene(float height = 0, bool animated = false, float floorThickness = 0.5f) {
        SceneObject* floor = rt.createObject("Floor");
        floor->transform().setPosition({0, -floorThickness / 2, 0});
        floor->addComponent<BoxCollider>(Vec3(40, floorThickness, 40));
        character = rt.createObject("Character");
        character->transform().setPosition({0, height, 0});
        body = rt.createObject("Body", &character->transform());
        skeleton = buildHumanoidSkeleton(rt, body->transform());
        if (animated) {
            // Needed only while the controller loads. The registry is static, so the entry is
            // taken out again to leave other tests unaffected.
            StateBehaviourRegistry::add<StateBehaviour>("SingleAnimatorStateListener");
            animator = body->addComponent<Animator>();
            animator->loadController(std::string(TEST_ASSETS_DIR) +
                                     "/anim/character.controller.json");
            StateBehaviourRegistry::remove("SingleAnimatorStateListener");
        }
        puppet = rt.createObject("Puppet", &character->transform())->addComponent<Puppet>();
        // One frame passes before a test gets the scene, so the puppet has already been through an
        // update, and the tests count their frames from here.
        rt.frame(kFrame);
    }
    // Sums half the mass times the squared speed over the bodies. Only linear motion counts; a
    // body spinning in place adds nothing.
    float kineticEnergy() const {
        float e = 0;
        for (const Muscle& m : puppet->muscles()) {
            const Vec3 v = m.rigidBody()->velocity();
            e += 0.5f * m.rigidBody()->mass() * glm::dot(v, v);
        }
        return e;
    }
    // The lowest point of any muscle's shape.
    float lowestMuscle() const {
        // Starts far above anything in the scene, so the first shape measured replaces it.
        float y = 1e9f;
        for (const Muscle& m : puppet->muscles()) {
            const Transform& t = m.object->transform();
            if (auto* box = m.object->getComponent<BoxCollider>()) {
                for (int i = 0; i < 8; ++i) {
                    // The three bits of i choose the sign on each axis: i = 5, binary 101, gives
                    // (0.5, -0.5, 0.5). The corner is then scaled by the box size, shifted by its
                    // centre and taken to world space, so a tilted box is measured correctly.
                    Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                (i & 4) ? 0.5f : -0.5f);
                    y = std::min(y, t.transformPoint(box->center() + corner * box->size()).y);
                }
            } else if (auto* cap = m.object->getComponent<CapsuleCollider>()) {
                Vec3 a, b;
                cap->worldSegment(a, b);
                // A capsule is a segment with a radius around it, so its lowest point is the lower
                // end of the segment minus the radius, whatever its tilt.
                y = std::min(y, std::min(a.y, b.y) - cap->radius());
            }
        }
        return y;
    }
    // Uses centres of mass rather than shapes: a limb may dip into the floor briefly, but a centre
    // below the floor's underside means the body has passed through.
    float lowestCentre() const {
        float y = 1e9f;
        for (const Muscle& m : puppet->muscles())
            y = std::min(y, m.rigidBody()->worldCenterOfMass().y);
        return y;
    }
    // Checked on its own because std::max and std::min, as used here, keep the old value when the
    // new one is NaN, so a body that blew up could slip past the running extremes.
    bool finite() const {
        for (const Muscle& m : puppet->muscles()) {
            Vec3 p = m.object->transform().position();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        }
        return true;
    }
    // The worst distance over the muscles, not an average, so a single stray limb is enough to
    // fail a check.
    float boneToBodyError() const {
        float e = 0;
        for (const Muscle& m : puppet->muscles()) {
            e = std::max(e, glm::length(m.target->transform().position() -
                                        m.object->transform().position()));
        }
        return e;
    }

    Runtime rt;
    SceneObject* character;
    SceneObject* body;
    HumanoidSkeleton skeleton;
    // Null unless the scene is animated, so tests that set animator parameters must ask for
    // animation.
    Animator* animator = nullptr;
    Puppet* puppet;
};

}  // namespace

TEST(Puppet, BuildsAMusclePerMainBoneReachableByName) {
    PuppetScene s;
    ASSERT_TRUE(s.puppet->isBuilt());
    EXPECT_EQ(s.puppet->muscles().size(), 15u);
    for (const char* hand : {"mixamorig:LeftHand", "mixamorig:RightHand"}) {
        RigidBody* rb = s.puppet->muscleBody(hand);
        ASSERT_NE(rb, nullptr) << hand;
        // The body's object bears the name of its bone, which is what lets a raycast hit be
        // matched to a limb.
        EXPECT_EQ(rb->object().name(), hand);
        EXPECT_TRUE(rb->isKinematic());
    }
    // A name without a muscle gives null, so callers have to check the result.
    EXPECT_EQ(s.puppet->muscleBody("mixamorig:Neck"), nullptr);
    EXPECT_LT(s.puppet->maxJointSeparation(), 1e-5f);
    EXPECT_LT(s.boneToBodyError(), 1e-5f);
}

TEST(Puppet, DeadBodyFallsAndComesToRestOnTheFloorIntact) {
    struct Case {
        float height;
        Vec3 hit;
        float floorThickness = 0.5f;
    };
    // Knocked over where it stands, thrown, dropped from a ledge; on a thick floor and on a
    // 20 cm slab.
    const Case cases[] = {{0, {1, 0, 0}},     {0, {4, 0, 1}},        {0.5f, {0, 0, -2}},
                          {1.5f, {3, -2, 0}}, {1.5f, {0.5f, 0, 0}},  {3, {6, 0, 2}},
                          {0, {0, -6, 6}},    {3, {1, -2, 0}, 0.2f}, {1.5f, {4, -3, 0}, 0.2f}};
    for (const Case& c : cases) {
        PuppetScene s(c.height, false, c.floorThickness);

        s.puppet->setState(PuppetState::Dead);
        // The change of state alone switches the mode, and does so at once, before a frame has
        // run.
        EXPECT_EQ(s.puppet->mode(), PuppetMode::Active);
        s.puppet->addVelocity(c.hit);
        float worstGap = 0, lowest = 1e9f;
        bool finite = true;
        // Three seconds. The extremes are gathered in every frame, because a joint that springs
        // open or a limb that sinks and recovers would not show in the final pose.
        for (int i = 0; i < 150; ++i) {
            s.rt.frame(kFrame);
            worstGap = std::max(worstGap, s.puppet->maxJointSeparation());
            lowest = std::min(lowest, s.lowestCentre());
            finite = finite && s.finite();
        }
        std::string label = "height " + std::to_string(c.height) + " hit " +
                            std::to_string(c.hit.x) + "," + std::to_string(c.hit.y) + "," +
                            std::to_string(c.hit.z);
        EXPECT_TRUE(finite) << label;
        EXPECT_LT(worstGap, 0.02f) << label;
        // Discrete steps let a falling limb dip into the ground for a moment, but no body
        // gets through, and all end on top.
        EXPECT_GT(lowest, -c.floorThickness) << label << ": went through the floor";
        EXPECT_GT(s.lowestMuscle(), -0.03f) << label << ": ended in the floor";
        // At rest: a 72 kg body with under a joule left, as if all of it crept at 0.15 m/s.
        EXPECT_LT(s.kineticEnergy(), 1.0f) << label << ": still moving";
        // Much tighter than the limits for a living puppet, since the bones are now placed from
        // the bodies instead of chased by them.
        EXPECT_LT(s.boneToBodyError(), 1e-4f) << label << ": the skeleton follows the bodies";
    }
}

TEST(Puppet, KinematicAliveBodiesFollowTheAnimationAndJoinTheWorldOnIt) {
    PuppetScene s(0, true);
    s.animator->setFloat("Idle", 1);  // walking: every limb moves
    // Each physics step moves the root's body to where its bone was posed the frame before;
    // the other limbs wait out of the world.
    const Muscle& root = s.puppet->muscles().front();
    float worst = 0, moved = 0;
    for (int i = 0; i < 50; ++i) {
        // Read before the frame, because the body arrives at the pose of the frame before;
        // compared with the new pose it would be one step behind.
        const Vec3 posed = root.target->transform().position();
        s.rt.frame(kFrame);
        worst = std::max(worst, glm::length(root.object->transform().position() - posed));
        // How far the bone itself moves in one frame. More than 5 mm, against the 0.1 mm allowed
        // above, shows that the body follows closely and not merely that nothing moves.
        moved = std::max(moved, glm::length(root.target->transform().position() - posed));
    }
    EXPECT_LT(worst, 1e-4f);
    EXPECT_GT(moved, 0.005f) << "the walk moves the hips";
    for (const Muscle& m : s.puppet->muscles()) {
        EXPECT_TRUE(m.rigidBody()->isKinematic());
        // Compares addresses, so just the first muscle's body is expected to be enabled.
        EXPECT_EQ(m.rigidBody()->enabled(), &m == &root) << humanBoneName(m.bone);
    }
    // Pinned to the animation, every limb starts on it.
    s.puppet->setMode(PuppetMode::Active);
    s.rt.frame(kFrame);
    EXPECT_LT(s.boneToBodyError(), 0.03f);
    EXPECT_LT(s.puppet->maxJointSeparation(), 0.02f);
}

TEST(Puppet, BackToKinematicAliveReturnsTheBodiesToTheAnimatedPose) {
    PuppetScene s(0, true);
    // Stepped by the same number of frames as the other scene, so that it shows where the
    // animation would be had nobody died.
    PuppetScene reference(0, true);  // the same animation without a death
    s.puppet->setState(PuppetState::Dead);
    s.puppet->addVelocity({2, 0, 0});
    s.rt.runFrames(100, kFrame);
    reference.rt.runFrames(100, kFrame);
    const HumanBone hips = HumanBone::Hips;
    // Without a clear distance here, the return checked below could pass with a skeleton that had
    // never left the animation.
    ASSERT_GT(glm::length(s.skeleton[hips]->position() - reference.skeleton[hips]->position()),
              0.3f)
        << "the dead skeleton lies where its bodies fell";

    s.puppet->setState(PuppetState::Alive);
    // Death had made the mode Active, so it has to be set back in addition to the state.
    s.puppet->setMode(PuppetMode::Kinematic);
    s.rt.runFrames(2, kFrame);
    reference.rt.runFrames(2, kFrame);
    // Goes through the whole skeleton and not just the bones with a muscle, as the others must
    // return to the animation too.
    for (int b = 0; b < kHumanBoneCount; ++b) {
        auto bone = static_cast<HumanBone>(b);
        EXPECT_LT(glm::length(s.skeleton[bone]->position() - reference.skeleton[bone]->position()),
                  1e-4f)
            << humanBoneName(bone);
    }
    for (const Muscle& m : s.puppet->muscles()) EXPECT_TRUE(m.rigidBody()->isKinematic());
    // The limbs join the world again on the animation.
    s.puppet->setMode(PuppetMode::Active);
    s.rt.frame(kFrame);
    EXPECT_LT(s.boneToBodyError(), 0.03f);
}

TEST(Puppet, OnlySimulatedLimbsAreInTheWorldAndTheyComeBackOnTheAnimation) {
    PuppetScene s;
    PhysicsWorld& world = s.rt.system<PhysicsWorld>();
    // Shoots a ray from 2 m in front of the character straight back at chest height. It is 4 m
    // long, so it also passes the spot the character is moved to later. Another limb in the way
    // would count as a miss, since the first hit must be the chest.
    auto chestHit = [&] {
        RaycastHit hit;
        return world.raycast({0, 1.3f, 2}, {0, 0, -1}, hit, 4) &&
               hit.collider->object().name() == "mixamorig:Spine1";
    };
    // Following the animation, the limbs are only where the bones are: nothing to hit.
    EXPECT_FALSE(chestHit());
    s.puppet->setMode(PuppetMode::Active);
    s.rt.frame(kFrame);
    EXPECT_TRUE(chestHit());
    // Disabling takes the muscle objects out of the hierarchy, not just their bodies out of the
    // simulation.
    s.puppet->setMode(PuppetMode::Disabled);
    s.rt.frame(kFrame);
    EXPECT_FALSE(chestHit());
    for (const Muscle& m : s.puppet->muscles()) EXPECT_FALSE(m.object->activeInHierarchy());

    s.character->transform().setPosition({0, 0, 0.5f});  // moved while disabled
    // Kinematic again, so the limbs follow the bones to the new place but still cannot be hit.
    s.puppet->setMode(PuppetMode::Kinematic);
    s.rt.runFrames(2, kFrame);
    EXPECT_FALSE(chestHit());
    s.puppet->setState(PuppetState::Dead);
    s.rt.frame(kFrame);
    EXPECT_TRUE(chestHit()) << "a dead body is in the world from its first step";
    EXPECT_LT(s.boneToBodyError(), 0.02f) << "where the moved character's bones are";
}

TEST(Puppet, ADyingBodyKeepsTheSpeedOfItsAnimation) {
    // Walking forwards on the spot the limbs swing; carried along at 2 m/s, they all move
    // forwards. Either way, the first steps after the death carry the motion on.
    PuppetScene s(0, true);
    s.animator->setFloat("Idle", 1);
    const Vec3 carried(0, 0, 2);
    // Moves the character by 2 m/s * 0.02 s = 4 cm before each frame. The speed exists only as a
    // change of position; no velocity is ever handed to the puppet.
    for (int i = 0; i < 30; ++i) {
        s.character->transform().setPosition(s.character->transform().position() +
                                             carried * kFrame);
        s.rt.frame(kFrame);
    }
    const Vec3 hipsBefore = s.puppet->muscle("mixamorig:Hips")->object->transform().position();
    // No push is added, so whatever motion follows comes from the animation and the carrying.
    s.puppet->setState(PuppetState::Dead);
    s.rt.runFrames(3, kFrame);
    const Vec3 moved =
        s.puppet->muscle("mixamorig:Hips")->object->transform().position() - hipsBefore;
    // Three frames at 2 m/s would cover 12 cm, and at least 60 percent of that, 7.2 cm, is
    // required. The rest allows for the swing of the walk and the pull of the joints.
    EXPECT_GT(moved.z, 0.6f * carried.z * 3 * kFrame);
    EXPECT_LT(moved.y, 0.0f) << "and falls at once";
}

TEST(Puppet, VelocitiesCanBeAddedAndScaled) {
    // Five metres up, so no contact with the floor disturbs the velocities.
    PuppetScene s(5);
    s.puppet->setState(PuppetState::Dead);
    s.rt.frame(kFrame);
    std::vector<Vec3> before;
    // Stored in the order of the muscles, which the loops below rely on when they match by index.
    for (const Muscle& m : s.puppet->muscles()) before.push_back(m.rigidBody()->velocity());
    s.puppet->addVelocity({3, 0, 0});
    // No frame runs between the calls and the readings, so both changes must take effect at once.
    // A body with no sideways speed goes to 3 and then, halved, to 1.5.
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(s.puppet->muscles()[i].rigidBody()->velocity().x, before[i].x + 3, 1e-4f);
    }
    s.puppet->scaleVelocities(0.5f);
    for (size_t i = 0; i < before.size(); ++i) {
        const Vec3 v = s.puppet->muscles()[i].rigidBody()->velocity();
        EXPECT_NEAR(v.x, (before[i].x + 3) * 0.5f, 1e-4f);
        EXPECT_NEAR(v.y, before[i].y * 0.5f, 1e-4f);
    }
}

TEST(Puppet, ProjectedJointsHoldAPulledBodyTogether) {
    for (JointProjection projection :
         {JointProjection::None, JointProjection::PositionAndRotation}) {
        PuppetScene s;
        s.puppet->setState(PuppetState::Dead);
        // The body gets 1.2 s to fall before it is pulled, and the projection is then changed on
        // joints already in use.
        s.rt.runFrames(60, kFrame);
        s.puppet->setJointProjection(projection);
        // Yank the body up and back by one hand, as a catcher's hand joint would.
        RigidBody* hand = s.puppet->muscleBody("mixamorig:LeftHand");
        float worst = 0;
        for (int i = 0; i < 25; ++i) {
            // Set again in each frame so that the joints cannot slow the hand for long. At about
            // 7.2 m/s it is asked to move some 14 cm per step, which strains the whole chain.
            hand->setVelocity({0, 6, -4});
            s.rt.frame(kFrame);
            worst = std::max(worst, s.puppet->maxJointSeparation());
        }
        if (projection == JointProjection::None) {
            EXPECT_LT(worst, 0.02f);
        } else {
            // Projection must hold the joints 20 times closer than the 2 cm allowed without it.
            EXPECT_LT(worst, 1e-3f);
        }
        EXPECT_TRUE(s.finite());
    }
}

TEST(Puppet, AliveAndActiveBodiesArePinnedToTheAnimation) {
    PuppetScene s(0, true);
    s.puppet->setMode(PuppetMode::Active);
    s.rt.runFrames(50, kFrame);
    EXPECT_LT(s.boneToBodyError(), 0.05f) << "gravity does not pull the pinned body down";
    for (const Muscle& m : s.puppet->muscles()) EXPECT_FALSE(m.rigidBody()->isKinematic());
    // Both weights go to zero, so neither the pins nor the muscles are left to hold the body up.
    s.puppet->pinWeight = 0;
    s.puppet->muscleWeight = 0;
    s.rt.runFrames(50, kFrame);
    EXPECT_GT(s.boneToBodyError(), 0.3f) << "unpinned, the body falls";
}

TEST(Puppet, KneesAndElbowsBendOnlyTheNaturalWay) {
    // Hips held in the air; feet and hands shoved forwards or backwards. A knee folds only
    // with the foot going back, an elbow only with the hand coming forward.
    struct Case {
        const char* pushed;
        const char* upper;
        const char* lower;
        float push;  // along +z
        bool bends;
    };
    const Case cases[] = {
        {"mixamorig:LeftFoot", "mixamorig:LeftUpLeg", "mixamorig:LeftLeg", -3, true},
        {"mixamorig:LeftFoot", "mixamorig:LeftUpLeg", "mixamorig:LeftLeg", 3, false},
        {"mixamorig:RightHand", "mixamorig:RightArm", "mixamorig:RightForeArm", 3, true},
        {"mixamorig:RightHand", "mixamorig:RightArm", "mixamorig:RightForeArm", -3, false},
    };
    for (const Case& c : cases) {
        // Raised by a metre, so the floor does not stop the swinging foot.
        PuppetScene s(1.0f);
        s.puppet->setState(PuppetState::Dead);
        // The hips, the chest and the upper limb are fixed after the death, so the push can only
        // bend the joint below them.
        s.puppet->muscleBody("mixamorig:Hips")->setKinematic(true);
        s.puppet->muscleBody("mixamorig:Spine1")->setKinematic(true);
        s.puppet->muscleBody(c.upper)->setKinematic(true);
        float most = 0;
        for (int i = 0; i < 15; ++i) {
            s.puppet->muscleBody(c.pushed)->setVelocity({0, 0, c.push});
            s.rt.frame(kFrame);
            Transform& upper = s.puppet->muscle(c.upper)->object->transform();
            Transform& lower = s.puppet->muscle(c.lower)->object->transform();
            // The angle has no sign, so a bend in the wrong direction counts as well; that is how
            // the two cases that must not bend would catch it.
            most = std::max(most, angleBetween(upper.rotation(), lower.rotation()));
        }
        if (c.bends) {
            EXPECT_GT(most, 45.0f) << c.pushed << " " << c.push;
        } else {
            EXPECT_LT(most, 16.0f) << c.pushed << " " << c.push;  // twist and side play only
        }
    }
}

TEST(Puppet, ASettledCorpseSleepsUntilSomethingDisturbsIt) {
    PuppetScene s;
    s.puppet->setState(PuppetState::Dead);
    s.puppet->addVelocity({1, 0, 0});
    s.rt.runSeconds(4, kFrame);
    ASSERT_TRUE(s.puppet->asleep());
    // Taken while the body sleeps, so a later difference comes from the crate.
    const Vec3 hips = s.skeleton[HumanBone::Hips]->position();

    // A crate dropped on it wakes it and moves it.
    SceneObject* crate = s.rt.createObject("Crate");
    crate->transform().setPosition(
        s.puppet->muscle("mixamorig:Spine1")->object->transform().position() + Vec3(0, 1, 0));
    crate->addComponent<BoxCollider>(Vec3(0.4f));
    // The crate starts a metre above the chest and needs well under a second to fall, so the 50
    // frames below are enough for it to land.
    crate->addComponent<RigidBody>()->setMass(30);
    bool woke = false;
    // Stops at the first frame awake, because the body may settle and fall asleep again later.
    for (int i = 0; i < 50 && !woke; ++i) {
        s.rt.frame(kFrame);
        woke = !s.puppet->asleep();
    }
    EXPECT_TRUE(woke);
    s.rt.runSeconds(1, kFrame);
    EXPECT_GT(glm::length(s.skeleton[HumanBone::Hips]->position() - hips), 1e-3f);

    // The crate is still in the scene, so the body must be able to settle with it there too.
    s.rt.runSeconds(4, kFrame);
    ASSERT_TRUE(s.puppet->asleep());
    s.puppet->addVelocity({0, 2, 0});
    // Checked without a frame in between: adding velocity wakes the body by itself.
    EXPECT_FALSE(s.puppet->asleep());
}

TEST(Puppet, ASettledCorpseStaysAsleepWhileNothingTouchesIt) {
    // Alone, and with what a character carries on its animated hands: kinematic bodies
    // without a shape, for joints to hold on to, that follow the dead hands.
    for (bool handBodies : {false, true}) {
        PuppetScene s;
        if (handBodies) {
            for (HumanBone hand : {HumanBone::LeftHand, HumanBone::RightHand}) {
                // Added to the skeleton's hands, not to the puppet's. They are moved by the dead
                // bones, and that must not count as a disturbance that keeps the corpse awake.
                auto* rb = s.skeleton[hand]->object().addComponent<RigidBody>();
                rb->setKinematic(true);
                rb->setUseGravity(false);
            }
        }
        s.puppet->setState(PuppetState::Dead);
        s.puppet->addVelocity({1, 0, 0});
        s.rt.runSeconds(4, kFrame);
        // Counts frames instead of looking once at the end, so even a brief awakening is noticed.
        int awakeFrames = 0;
        for (int i = 0; i < 50; ++i) {
            s.rt.frame(kFrame);
            awakeFrames += s.puppet->asleep() ? 0 : 1;
        }
        EXPECT_EQ(awakeFrames, 0) << (handBodies ? "with hand bodies" : "alone");
    }
}
