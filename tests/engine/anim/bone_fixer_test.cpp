/*
 * Checks that a bone fixer undoes a solver's changes and leaves all other poses alone. Bones are
 * added for slots and resolved against the runtime's structure version; asking for one through
 * change, or for the lot through changeAll, marks it. A restore then puts the marked bones back to
 * rest and clears the marks.
 */
#include "engine/anim/ik/bone_fixer.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

using namespace engine;

namespace {

struct Bones {
    Bones() {
        Transform* parent = nullptr;
        for (int i = 0; i < 3; ++i) {
            // Each bone hangs under the one before, and their rests differ (0.1, 0.2 and 0.3 up,
            // turned 0, 10 and 20 degrees), so a mix-up of slots would show.
            Transform& t = rt.createObject("bone", parent)->transform();
            t.setLocalPosition({0, 0.1f * (i + 1), 0});
            t.setLocalEulerAngles({0, 10.0f * i, 0});
            bones[i] = &t;
            parent = &t;
        }
        for (Transform* t : bones) slots.push_back(fixer.add(t));
    }
    Runtime rt;
    Transform* bones[3];
    std::vector<int> slots;
    BoneFixer fixer;
};

const Quat kBent = angleAxis(70, kRight);

}  // namespace

TEST(BoneFixer, PutsBackOnlyTheBonesItsSolverChanged) {
    struct Case {
        const char* what;
        std::vector<int> changed;  // slots the solver writes through the fixer
        bool changeAll;
    };
    const Case cases[] = {
        {"nothing", {}, false},
        {"the middle bone", {1}, false},
        {"the first and last", {0, 2}, false},
        {"everything at once", {}, true},
    };
    for (const Case& c : cases) {
        Bones s;
        const Quat rest[3] = {s.bones[0]->localRotation(), s.bones[1]->localRotation(),
                              s.bones[2]->localRotation()};
        EXPECT_EQ(s.slots, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(s.fixer.add(s.bones[1]), 1) << "a bone added again keeps its slot";
        s.fixer.resolve(s.rt.structureVersion());
        // Something else (an animator, a script) poses every bone; the solver bends some.
        for (Transform* t : s.bones) t->setLocalRotation(kBent);
        // Read back from a bone, because the bones left alone are compared with it exactly below.
        const Quat bent = s.bones[0]->localRotation();
        // Only a position is written, yet the rotation is checked below: the mark decides what is
        // put back, not which value was changed.
        for (int slot : c.changed) s.fixer.change(slot)->setLocalPosition({0, 1, 0});
        if (c.changeAll) s.fixer.changeAll();
        EXPECT_EQ(s.fixer.anyChanged(), c.changeAll || !c.changed.empty()) << c.what;
        s.fixer.restore(s.rt.structureVersion());
        for (int i = 0; i < 3; ++i) {
            const bool back = c.changeAll || std::count(c.changed.begin(), c.changed.end(), i);
            if (back) {
                EXPECT_LT(angleBetween(s.bones[i]->localRotation(), rest[i]), 1e-3f) << c.what << i;
            } else {
                EXPECT_EQ(s.bones[i]->localRotation(), bent) << c.what << " " << i;
            }
        }
        EXPECT_FALSE(s.fixer.anyChanged()) << c.what << ": a restore clears the marks";
    }
}

TEST(BoneFixer, ABoneDestroyedSinceTheLastLookReadsAsGone) {
    Bones s;
    s.fixer.resolve(s.rt.structureVersion());
    // Marked and then destroyed, so the restore meets a mark whose bone no longer exists.
    s.fixer.change(2);
    s.rt.destroyImmediate(&s.bones[2]->object());
    // The fixer looks its bones up again once the structure moved: the last bone is gone,
    // the others are still there and are put back.
    s.fixer.change(0)->setLocalRotation(kBent);
    s.fixer.restore(s.rt.structureVersion());
    EXPECT_EQ(s.fixer.bone(2), nullptr);
    EXPECT_EQ(s.fixer.bone(0), s.bones[0]);
    EXPECT_NE(s.bones[0]->localRotation(), kBent);
    EXPECT_EQ(s.fixer.change(2), nullptr);
    // Adding null returns slot -1, and that slot reads as no bone.
    EXPECT_EQ(s.fixer.bone(-1), nullptr);
    EXPECT_EQ(s.fixer.add(nullptr), -1);
}
