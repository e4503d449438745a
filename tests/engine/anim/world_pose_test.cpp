#include "engine/anim/rig/world_pose.h"

#include <gtest/gtest.h>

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
