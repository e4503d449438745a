/*
 * Runs a body over arrays of transforms on worker threads and checks that the outcome is the one a
 * single thread would give. A TransformAccessArray holds the listed transforms, and its plan tells
 * whether they are independent or which of them must stay together because one lies below another.
 * runTransformJob then calls the body with an index and an access object. The tests cover flat
 * lists, nested lists and the plan itself.
 */
#include "engine/jobs/transform_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"

namespace {

using namespace engine;

// Every test makes enough transforms to pass the inline threshold, so workers really run.
constexpr std::size_t manyTransforms = 3 * JobSystem::defaultInlineBelow;

// The transforms have no parents, so none of them can affect another.
std::vector<Transform*> makeRoots(Runtime& rt, std::size_t count) {
    std::vector<Transform*> transforms;
    for (std::size_t i = 0; i < count; ++i)
        transforms.push_back(&rt.createObject("t")->transform());
    return transforms;
}

TEST(TransformJob, CallsTheBodyOnceForEveryLiveTransform) {
    Runtime rt;
    JobSystem jobs(4);
    std::vector<Transform*> transforms = makeRoots(rt, manyTransforms);
    // A transform listed twice is visited once per index; a destroyed one not at all.
    transforms.push_back(transforms[5]);
    // Index 5 and the last index now name the same transform. Number 7 is destroyed only after the
    // array is built, so the array itself must notice; the raw pointer in the vector is dead from
    // then on and is not used again.
    TransformAccessArray array(transforms);
    rt.destroyImmediate(&transforms[7]->object());

    // Workers write here at the same time, hence atomics. Relaxed order is enough, as only the
    // counts matter and they are read after the job has returned.
    std::vector<std::atomic<int>> visits(transforms.size());
    runTransformJob(jobs, array, 64, [&](std::size_t i, TransformAccess& t) {
        visits[i].fetch_add(1, std::memory_order_relaxed);
        t.setLocalPosition(t.localPosition() + Vec3(1, 0, 0));
    });

    for (std::size_t i = 0; i < transforms.size(); ++i) {
        ASSERT_EQ(visits[i].load(), i == 7 ? 0 : 1) << "index " << i;
    }
    EXPECT_EQ(array[7], nullptr);
    EXPECT_EQ(transforms[4]->localPosition(), Vec3(1, 0, 0));
    // Two visits each add 1 to x. Reading and writing the position is not atomic, so 2 is certain
    // only if the two visits do not overlap.
    EXPECT_EQ(transforms[5]->localPosition(), Vec3(2, 0, 0));
}

// A forest in which members sit below other members and below non-members, listed in an
// order that puts many children before their parents.
struct Forest {
    std::vector<Transform*> transforms;

    Forest(Runtime& rt, std::size_t count) {
        Transform* outsider = &rt.createObject("not listed")->transform();
        outsider->setPosition({5, 0, 0});
        outsider->setEulerAngles({0, 30, 0});
        for (std::size_t i = 0; i < count; ++i) {
            // The index i / 3 is below i, so the parent already exists. For example 7 hangs below
            // 2, and 2 below 0, which is a root.
            Transform* parent = i % 5 == 0 ? nullptr : i % 5 == 1 ? outsider : transforms[i / 3];
            Transform& t = rt.createObject("t")->transform();
            if (parent) t.setParent(parent, false);
            t.setLocalPosition({float(i % 7), 1, 0});
            transforms.push_back(&t);
        }
        for (std::size_t i = 0; i + 1 < count; i += 2) std::swap(transforms[i], transforms[i + 1]);
    }

    // World positions and rotations depend on the ancestors, so moving a child before or after its
    // parent gives different results. That makes a wrong order visible.
    static void move(std::size_t i, TransformAccess& t) {
        t.setPosition(t.position() + Vec3(0.5f, float(i % 3), -1.0f));
        t.setRotation(quatFromEuler({0, float(i % 90), 0}) * t.rotation());
        t.setLocalScale(t.localScale() * 1.5f);
    }
};

TEST(TransformJob, NestedTransformsEndExactlyAsInArrayOrderOnOneThread) {
    Runtime rt;
    JobSystem jobs(4);
    // Both forests are built by the same steps and start out equal.
    Forest parallel(rt, manyTransforms), sequential(rt, manyTransforms);

    TransformAccessArray array(parallel.transforms);
    EXPECT_FALSE(array.plan().independent);
    runTransformJob(jobs, array, 16, Forest::move);
    for (std::size_t i = 0; i < sequential.transforms.size(); ++i) {
        TransformAccess access(*sequential.transforms[i]);
        Forest::move(i, access);
    }

    for (std::size_t i = 0; i < manyTransforms; ++i) {
        const Transform& a = *parallel.transforms[i];
        const Transform& b = *sequential.transforms[i];
        // The comparison is exact: the same float operations in the same order must give the same
        // result.
        ASSERT_EQ(a.position(), b.position()) << "index " << i;
        ASSERT_EQ(a.rotation(), b.rotation()) << "index " << i;
        ASSERT_EQ(a.localScale(), b.localScale()) << "index " << i;
    }
}

TEST(TransformJob, GroupsOnlyTransformsWithAListedAncestor) {
    Runtime rt;
    Transform& root = rt.createObject("root")->transform();
    Transform& a = rt.createObject("a")->transform();
    Transform& b = rt.createObject("b")->transform();
    Transform& grandchild = rt.createObject("grandchild")->transform();
    a.setParent(&root);
    b.setParent(&root);
    grandchild.setParent(&a);

    // Siblings below an unlisted parent do not touch each other.
    TransformAccessArray siblings(std::vector<Transform*>{&a, &b});
    EXPECT_TRUE(siblings.plan().independent);

    // The grandchild joins its listed grandparent; b stays alone.
    TransformAccessArray nested(std::vector<Transform*>{&grandchild, &b, &root});
    // Both a's child and b lie below the listed root, so all three form one group. Its order is
    // that of the array, with the root last, not parents first.
    const TransformJobPlan& plan = nested.plan();
    ASSERT_FALSE(plan.independent);
    ASSERT_EQ(plan.groupCount(), 1u);
    EXPECT_EQ(plan.order, (std::vector<std::size_t>{0, 1, 2}));

    // Reparenting between runs is seen by the next run.
    b.setParent(nullptr);
    // With b detached, the root and the grandchild form one group and b another.
    EXPECT_EQ(nested.plan().groupCount(), 2u);
}

}  // namespace
