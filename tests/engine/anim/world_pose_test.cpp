#include "engine/anim/rig/world_pose.h"

#include <gtest/gtest.h>

#include "engine/anim/rig/bone_pose_pass.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/core/runtime.h"

using namespace engine;

TEST(WorldPose, MatchesTheHierarchyAndTurnsBonesInWorldSpace) {
    Runtime rt;
    // A chain of eight links with turns, offsets and a uniform scale on the way.
    Transform* parent = nullptr;
    std::vector<Transform*> chain;
    for (int i = 0; i < 8; ++i) {
        Transform& t = rt.createObject("link", parent)->transform();
        t.setLocalPosition({0.1f * i, 0.3f, -0.05f * i});
        t.setLocalEulerAngles({17.0f * i, 31.0f * i, 7.0f * i});
        if (i == 2) t.setLocalScale(Vec3(1.5f));
        chain.push_back(&t);
        parent = &t;
    }
    for (Transform* t : chain) {
        const WorldPose pose = worldPoseOf(*t);
        EXPECT_LT(glm::length(pose.position - t->position()), 1e-4f);
        EXPECT_LT(angleBetween(pose.rotation, t->rotation()),
                  0.1f);  // degrees; float acos resolves no finer
    }
    // turnBone applies a world-space turn through the local rotation alone.
    Transform& bone = *chain[5];
    const Quat before = bone.rotation();
    const Quat turn = angleAxis(40, glm::normalize(Vec3(1, 2, 3)));
    turnBone(bone, before, turn);
    EXPECT_LT(angleBetween(bone.rotation(), turn * before),
              0.1f);  // degrees; float acos resolves no finer
}

TEST(BonePosePass, GivesWorldPoseOfBitForBitForAnySetOfBones) {
    Runtime rt;
    // Two characters side by side, turned, one scaled, with posed skeletons.
    std::vector<HumanoidSkeleton> rigs;
    for (int c = 0; c < 2; ++c) {
        Transform& root = rt.createObject("character")->transform();
        root.setPosition({1.5f * c, 0.2f, -0.7f});
        root.setLocalEulerAngles({0, 35.0f + 60.0f * c, 0});
        if (c == 1) root.setLocalScale(Vec3(1.3f));
        rigs.push_back(buildHumanoidSkeleton(rt, root));
        for (int b = 0; b < kHumanBoneCount; ++b) {
            rigs.back().bones[b]->setLocalEulerAngles({3.0f * b, -5.0f * b + c, 1.5f * b});
        }
    }
    using B = HumanBone;
    struct Case {
        const char* what;
        std::vector<std::pair<int, B>> bones;  // (rig, bone)
    };
    const Case cases[] = {
        {"a puppet's bones, parents first",
         {{0, B::Hips},
          {0, B::Spine1},
          {0, B::Head},
          {0, B::LeftArm},
          {0, B::LeftHand},
          {0, B::RightForeArm},
          {0, B::LeftUpLeg},
          {0, B::RightFoot}}},
        {"children before parents", {{0, B::LeftHand}, {0, B::LeftArm}, {0, B::Spine}}},
        {"one bone", {{1, B::RightToeBase}}},
        {"branches without their common bone", {{1, B::LeftFoot}, {1, B::Head}}},
        {"the same bone twice", {{0, B::Neck}, {0, B::Neck}}},
        {"bones of two characters", {{0, B::LeftHand}, {1, B::RightHand}, {1, B::Hips}}},
    };
    for (const Case& c : cases) {
        std::vector<Transform*> bones;
        for (auto [rig, bone] : c.bones) bones.push_back(rigs[rig][bone]);
        BonePosePass pass;
        pass.build(bones);
        std::vector<WorldPose> poses;
        // Twice: a pass that ran keeps nothing that would change a second run.
        for (int run = 0; run < 2; ++run) {
            pass.run(poses);
            ASSERT_EQ(poses.size(), bones.size()) << c.what;
            for (size_t i = 0; i < bones.size(); ++i) {
                const WorldPose expected = worldPoseOf(*bones[i]);
                EXPECT_EQ(poses[i].position, expected.position) << c.what << " bone " << i;
                EXPECT_EQ(poses[i].rotation, expected.rotation) << c.what << " bone " << i;
            }
        }
        // After the skeleton moves, the same pass reads the new pose; what was captured
        // before composes to the pose as it was, a bone at a time.
        BonePosePass::Capture before;
        pass.capture(before);
        std::vector<WorldPose> posesBefore;
        for (Transform* b : bones) posesBefore.push_back(worldPoseOf(*b));
        rigs[0][B::Hips]->setLocalEulerAngles({10, 20, 30});
        rigs[1][B::Spine]->setLocalPosition({0, 0.12f, 0.01f});
        pass.run(poses);
        for (size_t i = 0; i < bones.size(); ++i) {
            EXPECT_EQ(poses[i].position, worldPoseOf(*bones[i]).position) << c.what;
            const WorldPose then = pass.pose(before, static_cast<int>(i));
            EXPECT_EQ(then.position, posesBefore[i].position) << c.what << " bone " << i;
            EXPECT_EQ(then.rotation, posesBefore[i].rotation) << c.what << " bone " << i;
        }
        pass.run(poses);
        BonePosePass::Capture now;
        pass.capture(now);
        for (size_t i = 0; i < bones.size(); ++i) {
            const WorldPose one = pass.pose(now, static_cast<int>(i));
            EXPECT_EQ(one.position, poses[i].position) << c.what << " bone " << i;
            EXPECT_EQ(one.rotation, poses[i].rotation) << c.what << " bone " << i;
        }
    }
}
