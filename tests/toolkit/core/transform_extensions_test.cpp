/*
 * Tests searches and bulk operations on the children of a transform, then the random helpers. The
 * random ones are given ranges with a single possible result where they can be, so that they can
 * be checked exactly.
 */
#include "toolkit/core/transform_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "toolkit/core/random_extensions.h"

using namespace engine;
namespace TE = Tamsel::TamselExtensions;

TEST(TransformExtensions, FindChildByNamePrefersAnEarlierGrandchild) {
    Runtime rt;
    Transform& root = rt.createObject("root")->transform();
    Transform& c0 = rt.createObject("c0", &root)->transform();
    Transform& grandchild = rt.createObject("Target", &c0)->transform();
    rt.createObject("Target", &root);
    // The search finishes the branch of c0 before it looks at the root's second child, so the
    // deeper match wins.
    EXPECT_EQ(TE::FindChildByName(root, "Target"), &grandchild);
    EXPECT_EQ(TE::FindChildByName(root, "root"), nullptr);  // itself is never compared
    Transform* filled = &c0;
    TE::FindChildByName(root, "Target", filled);
    // This form looks only when the pointer is null; one already set is kept.
    EXPECT_EQ(filled, &c0);
}

TEST(TransformExtensions, ClearDefersHideChildrenAndAllChildren) {
    struct Mark : Component {};
    Runtime rt;
    Transform& root = rt.createObject("root")->transform();
    for (int i = 0; i < 3; ++i) {
        std::string name = "c";
        name += std::to_string(i);  // (gcc 12 warns falsely on "c" + to_string)
        auto* c = rt.createObject(name, &root);
        if (i != 1) c->addComponent<Mark>();
    }
    auto marks = TE::AllChildren<Mark>(root);
    ASSERT_EQ(marks.size(), 3u);
    // A child without the component keeps its place as null, so the indices match those of the
    // children.
    EXPECT_EQ(marks[1], nullptr);
    TE::HideChildren(root);
    EXPECT_FALSE(root.child(0)->object().activeSelf());
    // The flag leaves out inactive children, and they have just been hidden.
    EXPECT_EQ(TE::AllChildren<Mark>(root, true).size(), 0u);
    TE::Clear(root);
    EXPECT_EQ(root.childCount(), 3);  // still reported until the end of the frame
    rt.frame(0.02f);
    EXPECT_EQ(root.childCount(), 0);
}

TEST(RandomExtensions, RangesAndFailures) {
    std::vector<int> v{1, 2, 3};
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(TE::RandToEnd(v), 1);
        // The number is the first index that may be chosen, so 2 leaves only the last element.
        // Starting at 3 leaves nothing and throws, as checked below.
        int r = TE::Rand(v, 2);
        EXPECT_EQ(r, 3);
        float f = TE::RandomBetween({2, 2});
        EXPECT_EQ(f, 2);
        Vec3 p = TE::RandomVector3NoY(1);
        EXPECT_EQ(p.y, 0);
        EXPECT_LE(std::abs(p.x), 1);
    }
    EXPECT_THROW(TE::Rand(v, 3), std::out_of_range);
    EXPECT_THROW(TE::RandToEnd(std::vector<int>{}), std::out_of_range);
}
