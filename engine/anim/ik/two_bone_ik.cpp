#include "engine/anim/ik/two_bone_ik.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/rig/world_pose.h"
#include "engine/core/transform.h"

namespace engine {

Quat fromToRotation(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return identityQuat();
    return glm::rotation(a / la, b / lb);
}

void solveTwoBoneIk(Transform& upper, Transform& lower, Transform& end, const Vec3& target,
                    const Vec3& bendHint, float weight) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0) return;
    const WorldPose up = worldPoseOf(upper);
    const WorldPose low = worldPoseOf(lower);
    const Vec3 a = up.position;
    const Vec3 b = low.position;
    const Vec3 c = worldPoseOf(end).position;
    const Vec3 goal = c + (target - c) * weight;
    const float l1 = glm::length(b - a);
    const float l2 = glm::length(c - b);
    const Vec3 toGoal = goal - a;
    const float d = glm::length(toGoal);
    if (l1 < 1e-6f || l2 < 1e-6f || d < 1e-6f) return;
    const Vec3 dir = toGoal / d;

    // The side the joint bends to: as animated, or the hint when the limb is straight.
    Vec3 bend = (b - a) - dir * glm::dot(b - a, dir);
    if (glm::length(bend) < 1e-3f * l1) bend = bendHint - dir * glm::dot(bendHint, dir);
    if (glm::length(bend) < 1e-6f) {
        Vec3 any = std::abs(dir.x) < 0.9f ? kRight : kUp;
        bend = any - dir * glm::dot(any, dir);
    }
    bend = glm::normalize(bend);

    // Law of cosines for the upper bone's angle off the line to the goal.
    const float reach = std::clamp(d, std::abs(l1 - l2) + 1e-5f, l1 + l2 - 1e-5f);
    const float cosA =
        std::clamp((l1 * l1 + reach * reach - l2 * l2) / (2 * l1 * reach), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    const Vec3 joint = a + (dir * cosA + bend * sinA) * l1;

    // Turn the upper bone onto the joint, carry the lower bone along, then aim it.
    const Quat turnUpper = fromToRotation(b - a, joint - a);
    turnBone(upper, up.rotation, turnUpper);
    const Vec3 endAfter = a + turnUpper * (c - a);
    const Quat lowerRotation = turnUpper * low.rotation;
    turnBone(lower, lowerRotation, fromToRotation(endAfter - joint, goal - joint));
}

}  // namespace engine
