/*
 * Pins XorShift32 to literal outputs, so a change to its shifts or to the order of returning and
 * stepping the state fails here. The float test builds on those same states. SeededPermute is
 * checked by its properties and not by a fixed order: each item once, the same order for the same
 * seed and count, another order for another seed.
 */
#include "toolkit/jobs/xorshift32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/jobs/shuffle_jobs.h"

namespace {

using Tamsel::XorShift32;

TEST(XorShift32, DrawsMatchHandComputedSteps) {
    struct Case {
        std::uint32_t seed;
        std::vector<std::uint32_t> draws;
    };
    // state = seed after one step; each draw returns the state, then steps it.
    const Case cases[] = {
        {1, {270369u, 67634689u, 2647435461u, 307599695u}},
        {1987, {536121439u, 840557216u, 3354481990u, 1181064874u}},
        {0, {0u, 0u, 0u}},
    };
    // Seed 0 stays at 0, because shifts and xors of zero give zero.
    for (const Case& c : cases) {
        XorShift32 rnd(c.seed);
        for (std::uint32_t expected : c.draws) EXPECT_EQ(rnd.NextState(), expected) << c.seed;
    }
    // By hand: 1 ^ (1 << 13) is 8193, the right shift by 17 adds nothing, and 8193 ^ (8193 << 5)
    // is 270369.
    EXPECT_EQ(XorShift32::Step(1), 270369u);
}

TEST(XorShift32, FloatsAreTheTop23BitsOverTwoToThe23) {
    XorShift32 rnd(1987);
    // The integer division drops the low 9 bits: 536121439 / 512 is 1047112, and that over 2^23 is
    // about 0.1248.
    EXPECT_FLOAT_EQ(rnd.NextFloat(), 536121439u / 512u / 8388608.0f);
    EXPECT_FLOAT_EQ(rnd.NextFloat(), 0.19570744037628174f);
    // The largest state gives the largest float, still below 1.
    XorShift32 top;
    top.state = 0xFFFFFFFFu;
    EXPECT_EQ(top.NextFloat(), 8388607.0f / 8388608.0f);
}

TEST(SeededPermute, IsAPermutationFixedBySeedAndCount) {
    auto permuted = [](int count, int seed) {
        std::vector<int> items;
        for (int i = 0; i < count; ++i) items.push_back(i);
        Tamsel::SeededPermute(std::span<int>(items), seed);
        return items;
    };
    for (int count : {0, 1, 2, 17, 1000}) {
        std::vector<int> items = permuted(count, 1987);
        std::vector<int> seen(static_cast<std::size_t>(count), 0);
        for (int item : items) ++seen[static_cast<std::size_t>(item)];
        for (int s : seen) ASSERT_EQ(s, 1) << "count " << count;
        EXPECT_EQ(items, permuted(count, 1987));
    }
    // With 1000 items a chance match between two seeds is out of the question; with 1 or 2 items
    // it would be likely.
    EXPECT_NE(permuted(1000, 1987), permuted(1000, 7));
    std::vector<int> identity(1000);
    for (int i = 0; i < 1000; ++i) identity[static_cast<std::size_t>(i)] = i;
    EXPECT_NE(permuted(1000, 1987), identity);
}

}  // namespace
