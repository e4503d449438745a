/*
 * Holds the rest skeleton of the humanoid rig as one table and answers names, parents and offsets
 * from it. buildHumanoidSkeleton turns the table into child objects scaled by height, while
 * findHumanBone goes the other way and searches an existing hierarchy by name. The functions that
 * take a bone from outside test it with known first, so an out-of-range value gives an empty
 * result instead of a read past the table.
 */
#include "engine/anim/rig/humanoid.h"

#include "engine/core/runtime.h"

namespace engine {

namespace {

struct BoneDef {
    std::string_view name;
    HumanBone parent;
    Vec3 offset;  // from the parent, for a 1.8 tall figure; the left side is -x
};

constexpr HumanBone kNone = HumanBone::Count;

// Head top at 1.80, chest at 1.29, hips at 0.95, hands hanging at 0.88, ankles at 0.08.
const BoneDef kBones[kHumanBoneCount] = {
    {"mixamorig:Hips", kNone, {0, 0.95f, 0}},
    {"mixamorig:Spine", HumanBone::Hips, {0, 0.10f, 0}},
    {"mixamorig:Spine1", HumanBone::Spine, {0, 0.12f, 0}},
    {"mixamorig:Spine2", HumanBone::Spine1, {0, 0.12f, 0}},
    {"mixamorig:Neck", HumanBone::Spine2, {0, 0.17f, 0}},
    {"mixamorig:Head", HumanBone::Neck, {0, 0.10f, 0}},
    {"mixamorig:HeadTop_End", HumanBone::Head, {0, 0.24f, 0}},
    {"mixamorig:LeftShoulder", HumanBone::Spine2, {-0.06f, 0.12f, 0}},
    {"mixamorig:LeftArm", HumanBone::LeftShoulder, {-0.12f, 0, 0}},
    {"mixamorig:LeftForeArm", HumanBone::LeftArm, {0, -0.28f, 0}},
    {"mixamorig:LeftHand", HumanBone::LeftForeArm, {0, -0.25f, 0}},
    {"mixamorig:RightShoulder", HumanBone::Spine2, {0.06f, 0.12f, 0}},
    {"mixamorig:RightArm", HumanBone::RightShoulder, {0.12f, 0, 0}},
    {"mixamorig:RightForeArm", HumanBone::RightArm, {0, -0.28f, 0}},
    {"mixamorig:RightHand", HumanBone::RightForeArm, {0, -0.25f, 0}},
    {"mixamorig:LeftUpLeg", HumanBone::Hips, {-0.10f, -0.05f, 0}},
    {"mixamorig:LeftLeg", HumanBone::LeftUpLeg, {0, -0.42f, 0}},
    {"mixamorig:LeftFoot", HumanBone::LeftLeg, {0, -0.40f, 0}},
    {"mixamorig:LeftToeBase", HumanBone::LeftFoot, {0, -0.06f, 0.12f}},
    {"mixamorig:RightUpLeg", HumanBone::Hips, {0.10f, -0.05f, 0}},
    {"mixamorig:RightLeg", HumanBone::RightUpLeg, {0, -0.42f, 0}},
    {"mixamorig:RightFoot", HumanBone::RightLeg, {0, -0.40f, 0}},
    {"mixamorig:RightToeBase", HumanBone::RightFoot, {0, -0.06f, 0.12f}},
};

bool known(HumanBone b) {
    return static_cast<int>(b) >= 0 && static_cast<int>(b) < kHumanBoneCount;
}

// Needs known(b): Count would index one past the end. The table's rows must stay in the order of
// HumanBone, since the enum's value is the row number.
const BoneDef& def(HumanBone b) {
    return kBones[static_cast<int>(b)];
}

}  // namespace

// Count (no bone, as settings use it for "none") and values read from bad files have no
// name, no parent and no transform.
std::string_view humanBoneName(HumanBone bone) {
    return known(bone) ? def(bone).name : std::string_view();
}
HumanBone humanBoneParent(HumanBone bone) {
    return known(bone) ? def(bone).parent : HumanBone::Count;
}

Vec3 humanBoneOffset(HumanBone bone, const HumanoidProportions& p) {
    // The table is for a height of 1.8, so a height of 0.9 halves every offset and puts the hips
    // at 0.475.
    return known(bone) ? def(bone).offset * (p.height / 1.8f) : Vec3(0);
}

// Root's own name is not tested. A child's whole subtree is searched before its next sibling, so
// with duplicate names a deep match under the first child wins over a direct second child.
Transform* findDescendant(Transform& root, std::string_view name) {
    for (Transform* c : root.children()) {
        if (c->name() == name) return c;
        if (Transform* t = findDescendant(*c, name)) return t;
    }
    return nullptr;
}

Transform* findHumanBone(Transform& root, HumanBone bone) {
    if (!known(bone)) return nullptr;
    return findDescendant(root, humanBoneName(bone));
}

HumanoidSkeleton buildHumanoidSkeleton(Runtime& rt, Transform& root, const HumanoidProportions& p) {
    HumanoidSkeleton s;
    // Parents come before children in the table, so one pass builds the tree in order.
    for (int i = 0; i < kHumanBoneCount; ++i) {
        auto bone = static_cast<HumanBone>(i);
        Transform* parent = def(bone).parent == kNone ? &root : s[def(bone).parent];
        SceneObject* o = rt.createObject(std::string(def(bone).name), parent);
        o->transform().setLocalPosition(humanBoneOffset(bone, p));
        // Without rotations the offsets simply add up: at the default height the left hand hangs
        // at 0.95 + 0.10 + 0.12 + 0.12 + 0.12 - 0.28 - 0.25 = 0.88.
        o->transform().setLocalRotation(identityQuat());
        s.bones[i] = &o->transform();
    }
    return s;
}

}  // namespace engine
