/*
 * Checks the instance matrices that DoJob builds from parallel arrays of positions, rotations,
 * scales and enable flags, or from randomly drawn sizes and angles. Most tests run twice, with
 * NoJobsScope choosing between the job path and the direct path, and hold both to the same
 * expectation. Expected matrices come from the engine's own trsMatrix and quatFromEuler, which
 * allows exact comparison instead of a tolerance.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "tests/toolkit/jobs/job_paths.h"
#include "toolkit/jobs/do_job.h"
#include "toolkit/jobs/xorshift32.h"

namespace {

using Tamsel::DoJob;

// Parallel input arrays of equal length. The generator has a fixed seed, so a failing index can be
// reproduced with the same build.
struct Instances {
    std::vector<glm::vec3> positions, rotations, scales;
    std::vector<bool> enable;

    explicit Instances(std::size_t count) {
        Tamsel::XorShift32 rnd(42);
        // Centres the draw on zero: with range 200, a raw value of 0.75 gives 200 * 0.25 = 50.
        auto draw = [&](float range) { return range * (rnd.NextFloat() - 0.5f); };
        for (std::size_t i = 0; i < count; ++i) {
            positions.emplace_back(draw(200), draw(20), draw(200));
            rotations.emplace_back(draw(720), draw(720), draw(720));
            scales.emplace_back(0.5f + draw(1), 0.5f + draw(1), 0.5f + draw(1));
            // Switches off indices 3, 10, 17 and so on, so disabled entries are scattered among
            // enabled ones.
            enable.push_back(i % 7 != 3);
        }
    }
};

TEST(DoJobMatrices, ComputeM4MatchesTheDirectComputationForManyEntries) {
    // Built once outside the loop, so both paths work on identical input.
    const Instances in(10'000);
    for (bool noJobs : {false, true}) {
        NoJobsScope path(noJobs);
        const std::vector<glm::mat4> matrices =
            DoJob::ComputeM4(in.positions, in.rotations, in.scales, in.enable);
        ASSERT_EQ(matrices.size(), in.positions.size());
        for (std::size_t i = 0; i < matrices.size(); ++i) {
            // A disabled entry is expected to equal one with zero scale: its position stays in the
            // matrix.
            const glm::vec3 scale = in.enable[i] ? in.scales[i] : glm::vec3(0);
            ASSERT_EQ(matrices[i], engine::trsMatrix(in.positions[i],
                                                     engine::quatFromEuler(in.rotations[i]), scale))
                << pathName(noJobs) << " index " << i;
        }
    }
}

TEST(DoJobMatrices, DisabledEntryDrawsNothingButKeepsItsPlace) {
    for (bool noJobs : {false, true}) {
        NoJobsScope path(noJobs);
        const std::vector<glm::vec3> positions{{1, 2, 3}, {4, 5, 6}}, rotations{{0, 90, 0}, {}},
            scales{{2, 2, 2}, {1, 1, 1}};
        const auto matrices = DoJob::ComputeM4(positions, rotations, scales, {false, true});
        // Columns 0 to 2 hold rotation times scale, so zeros there collapse a mesh to a point;
        // column 3 still holds the position.
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(matrices[0][column], glm::vec4(0)) << pathName(noJobs);
        }
        EXPECT_EQ(matrices[0][3], glm::vec4(1, 2, 3, 1)) << pathName(noJobs);
        EXPECT_EQ(matrices[1], glm::translate(glm::mat4(1), glm::vec3(4, 5, 6)))
            << pathName(noJobs);
    }
}

TEST(DoJobMatrices, ShortInputsAreReportedAndTheirEntriesLeftEmpty) {
    engine::ScopedLogCapture log;
    const std::vector<glm::vec3> positions{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // Only two scales are given for three positions, so the shortest input limits the work to
    // entries 0 and 1.
    const auto matrices =
        DoJob::ComputeM4(positions, std::vector<glm::vec3>(3),
                         std::vector<glm::vec3>(2, glm::vec3(1)), {true, true, true});
    ASSERT_EQ(matrices.size(), 3u);
    // The last complete entry is still computed: no rotation and unit scale leave a pure
    // translation.
    EXPECT_EQ(matrices[1], glm::translate(glm::mat4(1), glm::vec3(2, 0, 0)));
    // Zero in all sixteen elements, unlike a disabled entry, whose last column keeps the position.
    EXPECT_EQ(matrices[2], glm::mat4(0));
    EXPECT_TRUE(log->contains("ComputeM4: only 2 of 3 entries have every input"));
    EXPECT_TRUE(log->contains("scales 2"));
}

TEST(DoJobMatrices, ComputeM4RandomDrawsWithinItsRangesInBothPaths) {
    const std::vector<glm::vec3> positions(1000, glm::vec3(1, 2, 3));
    for (bool noJobs : {false, true}) {
        NoJobsScope path(noJobs);
        // A new capture for each path, so the message of one pass cannot satisfy the check of the
        // other.
        engine::ScopedLogCapture log;
        std::vector<glm::vec3> sizes, angles;
        // The size range {1, 1} leaves one possible size, and only the y axis has a positive
        // range, so x and z must stay exactly 0.
        const auto matrices = DoJob::ComputeM4Random(positions, {1, 1}, {0, 360, 0}, sizes, angles);
        ASSERT_EQ(matrices.size(), positions.size());
        ASSERT_EQ(sizes.size(), positions.size());
        ASSERT_EQ(angles.size(), positions.size());
        // Starts at the opposite ends, so the first angle replaces both values.
        float lowest = 360, highest = 0;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            ASSERT_EQ(sizes[i], glm::vec3(1));
            ASSERT_EQ(angles[i].x, 0.0f);
            ASSERT_EQ(angles[i].z, 0.0f);
            ASSERT_GE(angles[i].y, 0.0f);
            ASSERT_LT(angles[i].y, 360.0f);
            ASSERT_EQ(matrices[i],
                      engine::trsMatrix(positions[i], engine::quatFromEuler(angles[i]), sizes[i]));
            lowest = std::min(lowest, angles[i].y);
            highest = std::max(highest, angles[i].y);
        }
        // Spread over the range, not one repeated value.
        EXPECT_LT(lowest, 30.0f);
        EXPECT_GT(highest, 330.0f);
        // The message appears only on the direct path, which shows that the scope really switched
        // paths.
        EXPECT_EQ(log->contains("ComputeM4Random no job"), noJobs);
    }
}

TEST(DoJobMatrices, ComputeM4RandomDrawsSizeThenEachRandomAxisFromTheSeed) {
    // One entry: the first draw scales the size, the next ones the positive axes in x, y, z
    // order; a non-positive axis takes its value as it is and draws nothing.
    Tamsel::XorShift32 rnd(5);
    // Sizes run from 2 to 4, so the draw scales the difference of 2 and is added to the minimum.
    // These three draws must stay in this order to match the generator's sequence.
    const float size = 2.0f + 2.0f * rnd.NextFloat();
    const float x = 90.0f * rnd.NextFloat();
    const float z = 10.0f * rnd.NextFloat();

    std::vector<glm::vec3> sizes, angles;
    DoJob::ComputeM4Random(std::vector<glm::vec3>(1), {2, 4}, {90, -15, 10}, sizes, angles, 5);
    EXPECT_EQ(sizes[0], glm::vec3(size));
    EXPECT_EQ(angles[0], glm::vec3(x, -15, z));

    // A zero seed is a mistake the generator cannot recover from: reported, values kept.
    engine::ScopedLogCapture log;
    DoJob::ComputeM4Random(std::vector<glm::vec3>(1), {2, 4}, {90, -15, 10}, sizes, angles, 0);
    EXPECT_TRUE(log->contains("ComputeM4Random: seed 0"));
    // A xorshift state of 0 stays 0, so each draw is 0: the size is its minimum, 2 + 2 * 0, the
    // positive axes become 0, and -15 is taken over as it is.
    EXPECT_EQ(sizes[0], glm::vec3(2));
    EXPECT_EQ(angles[0], glm::vec3(0, -15, 0));
}

}  // namespace
