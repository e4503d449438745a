/*
 * Checks the DoJob functions that return plain values: interpolation, noise, ring positions, a
 * movement step and a ground test. Many of them give different results on the job path and the
 * direct path, so the case tables state the path or hold one expectation for each. NoJobsScope
 * selects the path around each such call. Most inputs are small enough to work out the expected
 * numbers by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/noise.h"
#include "tests/toolkit/jobs/job_paths.h"
#include "toolkit/core/vector_extensions.h"
#include "toolkit/jobs/do_job.h"

namespace {

using Tamsel::DoJob;

void expectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what,
                float eps = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

TEST(DoJobValues, LerpClampsOnlyWithoutJobs) {
    struct Case {
        float f, t, s, time, withJobs, withoutJobs;
    };
    // The result is f + (t - f) * s * time, with the factor limited to [0, 1] only on the direct
    // path. In the first row the factor is 2 * 1 = 2, giving 20 with jobs and 10 without.
    const Case cases[] = {
        {0, 10, 2, 1, 20, 10},    // the job factor is not clamped
        {0, 10, 0.25f, 2, 5, 5},  // inside [0, 1] both agree
        {0, 10, -1, 1, -10, 0},   // nor below 0
        {4, -4, 1, 1, -4, -4},
    };
    for (const Case& c : cases) {
        for (bool noJobs : {false, true}) {
            NoJobsScope path(noJobs);
            EXPECT_FLOAT_EQ(DoJob::Lerp(c.f, c.t, c.s, c.time), noJobs ? c.withoutJobs : c.withJobs)
                << pathName(noJobs) << " s " << c.s << " time " << c.time;
        }
    }
}

TEST(DoJobValues, V3LerpNeverOvershootsInEitherPath) {
    const glm::vec3 f(1, 2, 3), t(-3, 6, 3.5f);
    for (bool noJobs : {false, true}) {
        NoJobsScope path(noJobs);
        // The factor 3 is cut to 1, and the comparison is exact: the end point itself must come
        // back, not a value close to it.
        EXPECT_EQ(DoJob::V3Lerp(f, t, 3, 1), t) << pathName(noJobs);
        EXPECT_EQ(DoJob::V3Lerp(f, t, 100, 0.5f), t) << pathName(noJobs);
        EXPECT_EQ(DoJob::V3Lerp(f, t, -2, 1), f) << pathName(noJobs);
        // Half way: x is 1 - 2, y is 2 + 2 and z is 3 + 0.25.
        expectNear(DoJob::V3Lerp(f, t, 1, 0.5f), {-1, 4, 3.25f}, pathName(noJobs));
    }
}

TEST(DoJobValues, NoiseIsGradientNoiseWithJobsAndItsUnitRangeFormWithout) {
    // The height of 100 must have no effect, since the expected noise is sampled from x and z
    // alone.
    const glm::vec3 at(3.7f, 100.0f, -1.3f);
    for (bool noJobs : {false, true}) {
        NoJobsScope path(noJobs);
        const float v = noJobs ? engine::perlinNoise(3.7f * 0.5f, -1.3f * 0.5f)
                               : engine::gradientNoise(3.7f * 0.5f, -1.3f * 0.5f);
        // One noise value, sampled at x and z times the scale, goes into both x and z of the
        // result; y stays 0.
        EXPECT_EQ(DoJob::NoiseV3(at, 0.5f), glm::vec3(v, 0, v)) << pathName(noJobs);
        // On the lattice: 0 in [-1, 1], 0.5 in [0, 1].
        const float lattice = noJobs ? 0.5f : 0.0f;
        EXPECT_EQ(DoJob::NoiseV3(at, 0.0f), glm::vec3(lattice, 0, lattice)) << pathName(noJobs);
    }
}

TEST(DoJobValues, RadialPositionsFollowEachPathsRadiusAndNoise) {
    struct Case {
        const char* what;
        bool noJobs;
        int ringIndex, amount;
        float radius, ringOffset, growth, rotations, nthOffset, spread;
        std::vector<glm::vec3> expected;
    };
    // Pi over two, a quarter turn in radians. As nthOffset it moves the odd ring's first point
    // from the x axis to the z axis.
    const float half = 1.5707963f;
    // In the odd ring, radius 1 plus ringOffset 2 gives 3. In the growth row, half a turn shared
    // by two points puts them 90 degrees apart; the spread of 2 doubles radius 1 to 2 for the
    // first, and growth makes it (1 + 1) * 2 = 4 for the second.
    const Case cases[] = {
        {"a circle of radius 2",
         false,
         0,
         4,
         2,
         1,
         0,
         1,
         0,
         1,
         {{2, 0, 0}, {0, 0, 2}, {-2, 0, 0}, {0, 0, -2}}},
        // The direct path adds ringOffset whatever the ring, and [0, 1] noise of 0.5 at
        // noise scale 0.
        {"direct path",
         true,
         0,
         4,
         2,
         1,
         0,
         1,
         0,
         1,
         {{3.5f, 0, 0.5f}, {0.5f, 0, 3.5f}, {-2.5f, 0, 0.5f}, {0.5f, 0, -2.5f}}},
        {"odd ring turned and pushed out",
         false,
         1,
         2,
         1,
         2,
         0,
         1,
         half,
         1,
         {{0, 0, 3}, {0, 0, -3}}},
        {"growth and spread", false, 0, 2, 1, 1, 1, 0.5f, 0, 2, {{2, 0, 0}, {0, 0, 4}}},
        {"nothing asked", false, 0, 0, 1, 1, 0, 1, 0, 1, {}},
    };
    for (const Case& c : cases) {
        NoJobsScope path(c.noJobs);
        // The final argument is the noise scale. At 0 the gradient noise is 0, so job path points
        // lie exactly on their ring.
        const std::vector<glm::vec3> points =
            DoJob::EvaluateRadialPosition(c.ringIndex, c.amount, c.radius, c.ringOffset, c.growth,
                                          c.rotations, c.nthOffset, c.spread, 0.0f);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same counter.
        ASSERT_EQ(points.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < points.size(); ++i)
            expectNear(points[i], c.expected[i], c.what);
    }

    engine::ScopedLogCapture log;
    // A negative amount yields an empty list and a message instead of being used as a size.
    EXPECT_TRUE(DoJob::EvaluateRadialPosition(0, -3).empty());
    EXPECT_TRUE(log->contains("EvaluateRadialPosition: amount -3"));
}

TEST(DoJobValues, MoveToDirectionShortensOnlyLongStepsWithJobs) {
    struct Case {
        const char* what;
        bool noJobs, zeroY;
        glm::vec3 target, expected;
    };
    // myself at the origin, offset (0, 0, 1), gravity -10, speed 4, time 0.5.
    const Case cases[] = {
        {"near target, proportional", false, false, {0.5f, 0, -1}, {1, 0, 0}},
        {"far target, unit direction", false, false, {0, 0, 9}, {0, 0, 2}},
        {"zeroY puts gravity * time in y", false, true, {0, 7, -1}, {0, -2, 0}},
        {"direct path always normalises", true, false, {0.5f, 0, -1}, {2, 0, 0}},
        {"direct path flattens", true, true, {3, 9, -1}, {2, 0, 0}},
        {"direct path, no direction", true, false, {0, 0, -1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        NoJobsScope path(c.noJobs);
        expectNear(DoJob::MoveToDirection(c.target, {0, 0, 1}, {0, 0, 0}, -10, 4, 0.5f, c.zeroY),
                   c.expected, c.what);
    }
}

TEST(DoJobValues, CheckSphereAsksTheWorldAboutTheGroundSphere) {
    glm::vec3 centre(0);
    float radius = 0;
    std::uint32_t mask = 0;
    // Stands in for the physics query: it records what it was asked and reports a hit when the
    // centre lies below y = 0.
    auto overlaps = [&](const glm::vec3& c, float r, std::uint32_t m) {
        centre = c, radius = r, mask = m;
        return c.y < 0.0f;
    };
    EXPECT_TRUE(DoJob::CheckSphere({1, 0.1f, 2}, 0.2f, 0.3f, 0b1010u, overlaps));
    // The second argument lowers the centre: 0.1 - 0.2 = -0.1, just under the ground. In the miss
    // below it is 5 - 0.2 = 4.8.
    expectNear(centre, {1, -0.1f, 2}, "sphere centre");
    EXPECT_FLOAT_EQ(radius, 0.3f);
    EXPECT_EQ(mask, 0b1010u);
    EXPECT_FALSE(DoJob::CheckSphere({1, 5, 2}, 0.2f, 0.3f, 0b1010u, overlaps));
}

TEST(DoJobValues, MultiplyVector3GivesTheSameProductInBothPaths) {
    for (bool noJobs : {false, true}) {
        NoJobsScope path(noJobs);
        EXPECT_EQ(Tamsel::TamselExtensions::MultiplyVector3({1, -2, 3}, {4, 5, -6}),
                  glm::vec3(4, -10, -18))
            << pathName(noJobs);
    }
}

TEST(DoJobValues, CheckJobReportsWhetherJobsWork) {
    // One capture spans both calls, so the line count shows that each logs exactly one message, in
    // call order.
    engine::ScopedLogCapture log;
    {
        NoJobsScope path(false);
        DoJob::CheckJob();
        EXPECT_FALSE(DoJob::NoJobs);
    }
    {
        NoJobsScope path(true);
        DoJob::CheckJob();
    }
    ASSERT_EQ(log->lines().size(), 2u);
    EXPECT_EQ(log->lines()[0].text, "<color=#00FF00>Job can work</color>");
    EXPECT_EQ(log->lines()[1].text, "<color=#808080>Job can`t work</color>");
}

}  // namespace
