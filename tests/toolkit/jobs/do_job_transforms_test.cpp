/*
 * Checks the DoJob calls that move, turn, place and shuffle transforms, on the job path and on the
 * direct path. The fixture's child hangs below a transformed parent, so writing a local value
 * where a world value was meant gives a visibly different result. Moves are checked at a partial
 * factor and past the end, where they must stop at the target. Shuffles are compared by the
 * indices they produce, since the handles differ from list to list.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/toolkit/jobs/job_paths.h"
#include "toolkit/jobs/do_job.h"
#include "toolkit/jobs/transform_jobs.h"

namespace {

using engine::Transform;
using Tamsel::DoJob;

void expectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Compares by the angle between the rotations rather than by component, because a quaternion and
// its negation describe the same turn.
void expectRotation(const glm::quat& actual, const glm::quat& expected, const std::string& what) {
    EXPECT_LT(engine::angleBetween(actual, expected), 0.01f) << what;
}

// A child below a moved, turned and scaled parent, so local and world values differ.
class DoJobTransforms : public ::testing::Test {
  protected:
    DoJobTransforms() {
        parent.setPosition({10, 0, 0});
        parent.setEulerAngles({0, 90, 0});
        parent.setLocalScale({2, 2, 2});
        child.setParent(&parent, false);
    }

    // Must stay ahead of the two references: members are initialised in declaration order, and
    // both are created from this runtime.
    engine::Runtime rt;
    Transform& parent = rt.createObject("parent")->transform();
    Transform& child = rt.createObject("child")->transform();
};

TEST_F(DoJobTransforms, DoPositionLandsOnTheTargetAndNeverBeyond) {
    const glm::vec3 f(0, 1, 0), t(4, 1, 8);
    for (bool noJobs : {false, true}) {
        for (bool local : {false, true}) {
            NoJobsScope path(noJobs);
            const std::string what = std::string(pathName(noJobs)) + (local ? " local" : " world");
            // Reads back in the space that was written; the parent's offset, turn and scale make
            // the two differ.
            auto read = [&] { return local ? child.localPosition() : child.position(); };
            // The factor is 5 * 1 = 5, far past the end, so the result must stop at t.
            DoJob::DoPosition(child, f, t, 5, 1, local);
            expectNear(read(), t, what + " overshoot");
            // The factor is 0.5 * 0.5 = 0.25, and a quarter of the way from (0, 1, 0) to (4, 1, 8)
            // is (1, 1, 2).
            DoJob::DoPosition(child, f, t, 0.5f, 0.5f, local);
            expectNear(read(), {1, 1, 2}, what + " quarter");
        }
    }
}

TEST_F(DoJobTransforms, RotationMovesTurnByFactorOfTheFrameTime) {
    // The rotation moves take no time argument; they multiply their smooth value by this frame
    // time.
    rt.time().deltaTime = 0.5f;
    const glm::quat quarter = engine::quatFromEuler({0, 90, 0});
    for (bool noJobs : {false, true}) {
        NoJobsScope path(noJobs);
        const std::string what = pathName(noJobs);

        // smooth 1 * frame time 0.5: half way, which nlerp makes 45 degrees here.
        child.setRotation(engine::identityQuat());
        DoJob::MoveRotation(child, quarter, 1);
        expectRotation(child.rotation(), engine::quatFromEuler({0, 45, 0}), what + " world");
        // 10 * 0.5 = 5 is limited to 1, so the remaining 45 degrees are covered without turning
        // past the target.
        DoJob::MoveRotation(child, quarter, 10);
        expectRotation(child.rotation(), quarter, what + " clamped");

        // The next move starts from the current rotation, so the local one is reset to get a clean
        // half-way result again.
        child.setLocalRotation(engine::identityQuat());
        DoJob::MoveEulerAngles(child, {0, 90, 0}, 1, true);
        expectRotation(child.localRotation(), engine::quatFromEuler({0, 45, 0}), what + " local");
        // 4 * 0.5 = 2 is limited to 1, so the child reaches world identity even though its parent
        // is turned by 90 degrees.
        DoJob::MoveEulerAngles(child, {0, 0, 0}, 4, false);
        expectRotation(child.rotation(), engine::identityQuat(), what + " euler world");
    }
}

TEST_F(DoJobTransforms, SetPositionPlacesEveryTransformInWorldSpace) {
    // The child comes first because its parent is transformed: its checks fail if local values are
    // written in place of world ones.
    std::vector<Transform*> transforms{&child};
    for (int i = 0; i < 3000; ++i) transforms.push_back(&rt.createObject("item")->transform());
    std::vector<glm::vec3> positions, sizes, rotations;
    for (int i = 0; i < int(transforms.size()); ++i) {
        positions.emplace_back(i, 1, -i);
        // Sizes cycle through 1, 2 and 3. They are compared with the local scale below, while
        // position and rotation are compared in world space.
        sizes.emplace_back(1 + i % 3);
        rotations.emplace_back(0, i % 360, 0);
    }
    for (bool noJobs : {false, true}) {
        NoJobsScope path(noJobs);
        engine::ScopedLogCapture log;
        DoJob::SetPosition(transforms, positions, sizes, rotations);
        for (std::size_t i = 0; i < transforms.size(); ++i) {
            const std::string what = std::string(pathName(noJobs)) + " " + std::to_string(i);
            expectNear(transforms[i]->position(), positions[i], what);
            expectRotation(transforms[i]->rotation(), engine::quatFromEuler(rotations[i]), what);
            ASSERT_EQ(transforms[i]->localScale(), sizes[i]) << what;
        }
        EXPECT_EQ(log->contains("SetPosition no job"), noJobs);
    }

    engine::ScopedLogCapture log;
    Transform& spare = rt.createObject("spare")->transform();
    // Positions and sizes are long enough, but there is one rotation for two transforms, so only
    // the first is placed.
    DoJob::SetPosition(std::vector<Transform*>{&child, &spare}, positions, sizes,
                       std::vector<glm::vec3>(1));
    EXPECT_TRUE(log->contains("SetPosition: only 1 of 2 entries have every input"));
    // Still at the origin; had it been placed, it would be at positions[1], which is (1, 1, -1).
    EXPECT_EQ(spare.position(), glm::vec3(0));
}

TEST_F(DoJobTransforms, ShuffleJobPermutesTheHandlesByCountAndSeed) {
    auto makeTransforms = [&](int count) {
        std::vector<Transform*> transforms;
        for (int i = 0; i < count; ++i) transforms.push_back(&rt.createObject("t")->transform());
        return transforms;
    };
    // Positions in the input, so two lists can be compared by the order they come out in.
    auto order = [](const std::vector<Transform*>& in,
                    const std::vector<engine::TransformAccess>& out) {
        std::vector<std::size_t> indices;
        for (const auto& access : out) {
            // A handle that is not in the input gives in.size(), one past the largest valid index,
            // which the maximum check below would catch.
            indices.push_back(
                std::size_t(std::find(in.begin(), in.end(), access.transform()) - in.begin()));
        }
        return indices;
    };
    const auto first = makeTransforms(500), second = makeTransforms(500);
    for (bool noJobs : {false, true}) {
        NoJobsScope path(noJobs);
        engine::ScopedLogCapture log;
        const auto shuffled = DoJob::ShuffleJob(first, 11);
        const auto indices = order(first, shuffled);
        EXPECT_EQ(std::set<std::size_t>(indices.begin(), indices.end()).size(), first.size());
        // Together with the 500 distinct indices counted above, a maximum of 499 proves that no
        // transform was lost or replaced.
        EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), first.size() - 1);
        // Different objects, same count and seed: the order must not depend on the transforms
        // themselves.
        EXPECT_EQ(order(second, DoJob::ShuffleJob(second, 11)), indices);
        EXPECT_NE(order(first, DoJob::ShuffleJob(first, 12)), indices);
        EXPECT_EQ(log->contains("ShuffleJob no job"), noJobs);

        // The generic form shuffles as many items the same way.
        std::vector<std::size_t> items(first.size());
        // Each item is its own index, so the shuffled items can be compared directly with the
        // index order of the handles.
        for (std::size_t i = 0; i < items.size(); ++i) items[i] = i;
        EXPECT_EQ(DoJob::ShuffleJob(items, 11), indices);
    }
}

TEST_F(DoJobTransforms, CallerRunsAFlightStepOnOneTransform) {
    Tamsel::TransformMoveAndLocalRotationJob step;
    step.old = {0, 0, 0};
    step.to = {2, 4, 0};
    step.oldA = {0, 0, 0};
    step.toA = {0, 90, 0};
    // The position factor is 2 * 0.25 = 0.5, half way to (2, 4, 0). The rotation factor is 8 *
    // 0.25 = 2, which is limited to 1 and gives the full 90 degrees.
    step.time = 0.25f;
    step.smooth = 2;
    step.rotateSmooth = 8;

    // The two flags are set to opposite values and then swapped, to show that position and
    // rotation choose their space independently.
    step.localPosition = true;
    step.localRotation = false;
    DoJob::Run(step, child);
    expectNear(child.localPosition(), {1, 2, 0}, "local position");
    expectRotation(child.rotation(), engine::quatFromEuler({0, 90, 0}), "world rotation");

    step.localPosition = false;
    step.localRotation = true;
    // The step carries its own start values, so running it again gives the same numbers in the
    // other space instead of continuing from where the child is.
    DoJob::Run(step, child);
    expectNear(child.position(), {1, 2, 0}, "world position");
    expectRotation(child.localRotation(), engine::quatFromEuler({0, 90, 0}), "local rotation");
}

}  // namespace
