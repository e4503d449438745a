#pragma once
#include <array>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class Runtime;
class Transform;

// The bones of the humanoid rig, named as the character templates name them.
enum class HumanBone {
    Hips,
    Spine,
    Spine1,
    Spine2,
    Neck,
    Head,
    HeadTopEnd,
    LeftShoulder,
    LeftArm,
    LeftForeArm,
    LeftHand,
    RightShoulder,
    RightArm,
    RightForeArm,
    RightHand,
    LeftUpLeg,
    LeftLeg,
    LeftFoot,
    LeftToeBase,
    RightUpLeg,
    RightLeg,
    RightFoot,
    RightToeBase,
    Count
};
constexpr int kHumanBoneCount = static_cast<int>(HumanBone::Count);

std::string_view humanBoneName(HumanBone bone);
HumanBone humanBoneParent(HumanBone bone);  // Count for the hips
// The first descendant of root with the bone's name (depth-first), or null.
Transform* findHumanBone(Transform& root, HumanBone bone);
Transform* findDescendant(Transform& root, std::string_view name);

// Sizes of a standing humanoid, feet at the root's origin, facing +z, arms hanging at the
// sides. The defaults make a figure 1.8 units tall, like the character's capsule.
struct HumanoidProportions {
    float height = 1.8f;
};

struct HumanoidSkeleton {
    std::array<Transform*, kHumanBoneCount> bones{};
    Transform* operator[](HumanBone b) const { return bones[static_cast<int>(b)]; }
};

// Builds the rig as child objects under root, every bone at rest with an identity local
// rotation. Clips pose the bones as offsets from this rest.
HumanoidSkeleton buildHumanoidSkeleton(Runtime& rt, Transform& root,
                                       const HumanoidProportions& p = {});
// Rest offset of a bone from its parent for the given proportions.
Vec3 humanBoneOffset(HumanBone bone, const HumanoidProportions& p = {});

}  // namespace engine
