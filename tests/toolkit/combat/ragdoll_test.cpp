/*
 * Tests the switch of a humanoid between animation and ragdoll physics, and the lookup of its
 * bones by MixamoBody. The fixture builds a character on a floor, and mode() takes a snapshot of
 * the flags on the root and on the bones in kBodyBones. The tests compare that snapshot with
 * animatedMode or ragdollMode. EasyRagdoll and RogdollToggle leave the root body in different
 * states, which is why the root flags are parameters of these two.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "toolkit/combat/easy_ragdoll.h"
#include "toolkit/combat/mixamo_body.h"
#include "toolkit/combat/rogdoll_toggle.h"

namespace {

using namespace engine;
using Tamsel::EasyRagdollType;

// The bones that carry a body and a box in these rigs.
constexpr HumanBone kBodyBones[] = {HumanBone::Hips, HumanBone::Spine2, HumanBone::Head,
                                    HumanBone::LeftUpLeg, HumanBone::RightUpLeg};

// A humanoid standing on a floor: an animator and a capsule with its body on the root, a
// body and a box on a few bones.
class RagdollTest : public ::testing::Test {
  protected:
    // The floor box is 1 high and centred at -0.5, so its top lies at y = 0 and the character
    // starts 0.05 above it. The capsule's centre at 0.9 is half its height of 1.8, which puts its
    // lower end at the root's origin.
    RagdollTest() {
        rt.createObject("Floor")->addComponent<BoxCollider>(Vec3(20, 1, 20), Vec3(0, -0.5f, 0));
        root = rt.createObject("Character");
        root->transform().setPosition({0, 0.05f, 0});
        skeleton = buildHumanoidSkeleton(rt, root->transform());
        root->addComponent<Animator>();
        root->addComponent<CapsuleCollider>(0.3f, 1.8f, 1, Vec3(0, 0.9f, 0));
        root->addComponent<RigidBody>();
        for (HumanBone b : kBodyBones) {
            SceneObject& bone = skeleton[b]->object();
            bone.addComponent<BoxCollider>(Vec3(0.15f));
            bone.addComponent<RigidBody>();
        }
    }

    // Kinematic, gravity and collider of every bone body; animator, root body and collider.
    struct Mode {
        // The three lists follow the order of kBodyBones, so one index means the same bone in
        // each.
        std::vector<bool> boneKinematic, boneGravity, boneCollider;
        bool animator, rootKinematic, rootGravity, rootCollider;
        // Compares member by member, so one EXPECT_EQ covers 19 flags: three for each of the five
        // bones and four for the root and animator.
        bool operator==(const Mode&) const = default;
    };
    // Asking for the base type Collider finds the box on a bone and the capsule on the root. The
    // bones in kBodyBones must still exist, since nothing here checks for null.
    Mode mode() const {
        Mode m;
        for (HumanBone b : kBodyBones) {
            SceneObject& bone = skeleton[b]->object();
            m.boneKinematic.push_back(bone.getComponent<RigidBody>()->isKinematic());
            m.boneGravity.push_back(bone.getComponent<RigidBody>()->useGravity());
            m.boneCollider.push_back(bone.getComponent<Collider>()->enabled());
        }
        m.animator = root->getComponent<Animator>()->enabled();
        m.rootKinematic = root->getComponent<RigidBody>()->isKinematic();
        m.rootGravity = root->getComponent<RigidBody>()->useGravity();
        m.rootCollider = root->getComponent<Collider>()->enabled();
        return m;
    }
    static Mode animatedMode(bool rootKinematic, bool rootGravity) {
        size_t n = std::size(kBodyBones);
        // The values fill Mode in the order its members are declared, so reordering the bools
        // there would silently change their meaning here and in ragdollMode.
        return {std::vector<bool>(n, true),
                std::vector<bool>(n, false),
                std::vector<bool>(n, false),
                true,
                rootKinematic,
                rootGravity,
                true};
    }
    // The opposite of animatedMode for the bones and the animator: bodies move freely under
    // gravity, colliders are on and the animator no longer drives the pose.
    static Mode ragdollMode(bool rootKinematic, bool rootGravity, bool rootCollider) {
        size_t n = std::size(kBodyBones);
        return {std::vector<bool>(n, false),
                std::vector<bool>(n, true),
                std::vector<bool>(n, true),
                false,
                rootKinematic,
                rootGravity,
                rootCollider};
    }

    // Declared first, so it is built before the root and skeleton that refer to its objects, and
    // destroyed after them.
    Runtime rt;
    SceneObject* root = nullptr;
    HumanoidSkeleton skeleton;
};

TEST_F(RagdollTest, EasyRagdollDeadInTheEditorFallsAtStartAndComesBackAlive) {
    auto* ragdoll = root->addComponent<Tamsel::EasyRagdoll>();
    // Collects the bone bodies and colliders. The character has six bodies, but the root's goes to
    // myBody, which leaves five muscles.
    ragdoll->GetMuscle();
    EXPECT_EQ(ragdoll->muscles.size(), std::size(kBodyBones));
    EXPECT_EQ(ragdoll->muscleColliders.size(), std::size(kBodyBones));
    EXPECT_EQ(ragdoll->myBody.get(), root->getComponent<RigidBody>());
    EXPECT_EQ(ragdoll->muscles[0].get(),
              skeleton[HumanBone::Hips]->object().getComponent<RigidBody>());
    // Sets the field without calling State(), so the ragdoll takes effect when the component
    // starts in the run below.
    ragdoll->state = EasyRagdollType::Dead;

    float headHeight = skeleton[HumanBone::Head]->position().y;
    rt.runSeconds(1.5f, 0.02f);
    // The root body is held kinematic with its collider off while the bones fall.
    EXPECT_EQ(mode(), ragdollMode(true, false, false));
    EXPECT_LT(skeleton[HumanBone::Head]->position().y, headHeight - 0.5f);  // it fell

    ragdoll->State(EasyRagdollType::Alive);
    EXPECT_EQ(ragdoll->State(), EasyRagdollType::Alive);
    // The root body gets back the free motion and gravity it had before the fall.
    EXPECT_EQ(mode(), animatedMode(false, true));
}

TEST_F(RagdollTest, EasyRagdollWithoutItsReferencesChangesNothing) {
    auto* ragdoll = root->addComponent<Tamsel::EasyRagdoll>();
    Mode before = mode();
    // GetMuscle was not called, so there are no bodies to switch; the animator must stay enabled
    // as well.
    ragdoll->ChangeState(EasyRagdollType::Dead);
    EXPECT_EQ(mode(), before);
}

TEST_F(RagdollTest, RogdollToggleStartsAnimatedAndTogglingTwiceIsTogglingOnce) {
    // No frame runs before the checks, so adding the component is enough to collect the bodies and
    // apply the animated mode.
    auto* toggle = root->addComponent<Tamsel::RogdollToggle>();
    // The root's own body is one of the bodies; its collider ends on in the animated mode.
    EXPECT_EQ(toggle->_rigs.size(), std::size(kBodyBones) + 1);
    EXPECT_EQ(toggle->_rigs[0].get(), root->getComponent<RigidBody>());
    EXPECT_FALSE(toggle->Toggle());
    EXPECT_EQ(mode(), animatedMode(true, false));

    // The argument sets the state and does not flip it; the call without one reads it.
    toggle->Toggle(true);
    Mode once = mode();
    toggle->Toggle(true);
    EXPECT_EQ(mode(), once);
    // The root body is switched like the bones, but its collider goes the other way: off in the
    // ragdoll, on when animated.
    EXPECT_EQ(once, ragdollMode(false, true, false));
    EXPECT_TRUE(toggle->Toggle());

    toggle->Toggle(false);
    EXPECT_EQ(mode(), animatedMode(true, false));
}

TEST_F(RagdollTest, MixamoBodyFindsItsBonesAndLeavesAMissingOneEmpty) {
    // Destroyed before Validate, so the lookup meets a skeleton with one bone gone.
    rt.destroyImmediate(&skeleton[HumanBone::HeadTopEnd]->object());
    auto* body = root->addComponent<Tamsel::MixamoBody>();
    body->Validate();

    EXPECT_TRUE(body->headTop.empty());
    // A pointer to member lets one loop run the same checks on different fields of MixamoBody.
    struct Case {
        Tamsel::Mussle Tamsel::MixamoBody::*field;
        HumanBone bone;
        bool hasBody;
    };
    // The last value says whether the fixture put a body and a box on the bone. It has to agree
    // with kBodyBones, which holds the head, Spine2 and the hips but no hands or feet.
    for (Case c : {Case{&Tamsel::MixamoBody::head, HumanBone::Head, true},
                   Case{&Tamsel::MixamoBody::leftHand, HumanBone::LeftHand, false},
                   Case{&Tamsel::MixamoBody::rightHand, HumanBone::RightHand, false},
                   Case{&Tamsel::MixamoBody::leftFoot, HumanBone::LeftFoot, false},
                   Case{&Tamsel::MixamoBody::rightFoot, HumanBone::RightFoot, false},
                   Case{&Tamsel::MixamoBody::body, HumanBone::Spine2, true},
                   Case{&Tamsel::MixamoBody::hips, HumanBone::Hips, true}}) {
        const Tamsel::Mussle& m = body->*c.field;
        SCOPED_TRACE(std::string(humanBoneName(c.bone)));
        EXPECT_EQ(m.mussle.get(), skeleton[c.bone]);
        // A bone without physics still gets its transform; just rb and collider stay empty.
        EXPECT_EQ(static_cast<bool>(m.rb), c.hasBody);
        EXPECT_EQ(static_cast<bool>(m.collider), c.hasBody);
    }

    // Validating again with hips filled looks nothing up.
    body->head = {};
    body->Validate();
    EXPECT_TRUE(body->head.empty());
}

}  // namespace
