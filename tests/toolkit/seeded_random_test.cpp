/*
 * Checks SeededRandom and the Shuffle functions built on it against an independent reference
 * generator and against pinned numbers. The reference catches a wrong step anywhere in a long run,
 * while the pinned values catch a mistake shared by both. Two generators agree only while they use
 * up the same number of raw draws, so the comparisons also check how many draws a call takes.
 */
#include "toolkit/core/seeded_random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "toolkit/core/collection_extensions.h"

namespace {

using Tamsel::SeededRandom;
namespace ext = Tamsel::TamselExtensions;

// Written from the published ran3 routine on its own: 64-bit arithmetic, every stored
// entry brought back to a 32-bit int afterwards, as the platform's int arithmetic does.
class Ran3Reference {
  public:
    explicit Ran3Reference(int seed) {
        const long long mbig = 2147483647, mseed = 161803398;
        // INT_MIN has no positive counterpart in 32 bits, so it is mapped to the largest int.
        // Other negative seeds lose their sign.
        long long mj = mseed - (seed == INT_MIN ? mbig : (seed < 0 ? -(long long)seed : seed));
        ma[55] = mj;
        long long mk = 1;
        for (int i = 1; i <= 54; i++) {
            // 21 and 55 share no factor, so for i from 1 to 54 this visits each slot from 1 to 54
            // once. Slot 55 was set above and slot 0 stays unused.
            int ii = (21 * i) % 55;
            ma[ii] = mk;
            mk = mj - mk;
            if (mk < 0) mk += mbig;
            mj = ma[ii];
        }
        for (int k = 1; k <= 4; k++) {
            for (int i = 1; i <= 55; i++) {
                // The partner is 31 slots further round the ring: slot 1 uses 32, slot 24 uses 55
                // and slot 25 wraps to 1.
                ma[i] = to32(ma[i] - ma[1 + (i + 30) % 55]);
                if (ma[i] < 0) ma[i] = to32(ma[i] + mbig);
            }
        }
    }

    long long raw() {
        // Both indices run from 1 to 55 and stay 21 slots apart. The first draw uses slots 1 and
        // 22.
        if (++inext == 56) inext = 1;
        if (++inextp == 56) inextp = 1;
        long long mj = to32(ma[inext] - ma[inextp]);
        // The largest value is lowered by one, since it would otherwise scale to a fraction of 1
        // and let a bounded draw reach its upper limit.
        if (mj == 2147483647) mj--;
        if (mj < 0) mj = to32(mj + 2147483647);
        // The result goes back into the ring, so later draws depend on it.
        ma[inext] = mj;
        return mj;
    }

    int next(int min, int max) {
        double fraction = (double)raw() * (1.0 / 2147483647.0);
        // The cast cuts off the fraction: 0.5 in the range 2 to 10 gives 2 + 4 = 6.
        return min + (int)(fraction * (double)((long long)max - min));
    }

  private:
    // Keeps the low 32 bits and reads them as signed: 2147483648 becomes -2147483648.
    static long long to32(long long v) {
        v &= 0xFFFFFFFFLL;
        return v >= 0x80000000LL ? v - 0x100000000LL : v;
    }

    long long ma[56] = {};
    int inext = 0;
    int inextp = 21;
};

std::vector<int> referenceShuffle(int count, int seed) {
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    Ran3Reference random(seed);
    // Position i swaps with itself or a later one, so earlier positions are final. Ten elements
    // take nine draws, because the last has nothing left to swap with.
    for (int i = 0; i < count - 1; i++) std::swap(order[i], order[random.next(i, count)]);
    return order;
}

std::vector<int> zeroToNine() {
    std::vector<int> v(10);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST(SeededRandom, RawValuesMatchTheReference) {
    for (int seed : {0, 1, 10, 11, 1987, -1987, -1, INT_MAX, INT_MIN, INT_MIN + 1}) {
        SeededRandom random(seed);
        Ran3Reference reference(seed);
        // 200 draws go round the 55-slot ring more than three times, so values fed back into it
        // are compared too.
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(random.Next(), reference.raw()) << "seed " << seed << " draw " << i;
    }
}

TEST(SeededRandom, KnownFirstValues) {
    // Long-published first draws of this generator.
    EXPECT_EQ(SeededRandom(0).Next(), 1559595546);
    EXPECT_EQ(SeededRandom(1).Next(), 534011718);
    EXPECT_DOUBLE_EQ(SeededRandom(0).NextDouble(), 1559595546.0 / 2147483647.0);
    // The most negative seed is taken as the largest positive one, and -s as s.
    EXPECT_EQ(SeededRandom(INT_MIN).Next(), SeededRandom(INT_MAX).Next());
    EXPECT_EQ(SeededRandom(-1987).Next(), SeededRandom(1987).Next());
}

TEST(SeededRandom, BoundedDrawsMatchTheReferenceAndStayInRange) {
    SeededRandom random(42);
    Ran3Reference reference(42);
    for (int i = 0; i < 1000; ++i) {
        // min runs from -3 to 3 and the width from 0 to 12. At width 0 the reference still uses up
        // a raw draw, so the generator must as well or the later values drift apart.
        const int min = i % 7 - 3, max = min + i % 13;
        const int value = random.Next(min, max);
        ASSERT_EQ(value, reference.next(min, max));
        if (max > min) {
            ASSERT_GE(value, min);
            ASSERT_LT(value, max);
        } else {
            ASSERT_EQ(value, min);
        }
    }
}

TEST(SeededRandom, OtherDrawsScaleTheRawValue) {
    // Same seed and one draw each per pass keep the three in step, so all of them scale the same
    // raw value.
    SeededRandom a(7), b(7), c(7);
    for (int i = 0; i < 100; ++i) {
        const double fraction = a.NextDouble();
        ASSERT_GE(fraction, 0.0);
        ASSERT_LT(fraction, 1.0);
        ASSERT_EQ(b.Next(1000), static_cast<int>(fraction * 1000));
        ASSERT_EQ(c.Next(0, 1000), static_cast<int>(fraction * 1000));
    }
}

TEST(SeededRandom, WideRangesAndBadBounds) {
    SeededRandom random(3);
    for (int i = 0; i < 1000; ++i) {
        // The width is 4294967295, which doesn't fit in an int, so it has to be computed in a
        // wider type.
        const int value = random.Next(INT_MIN, INT_MAX);
        ASSERT_GE(value, INT_MIN);
        ASSERT_LT(value, INT_MAX);
    }
    EXPECT_THROW(random.Next(5, 4), std::out_of_range);
    EXPECT_THROW(random.Next(-1), std::out_of_range);
    EXPECT_EQ(random.Next(0), 0);
}

TEST(Shuffle, OrdersForTheFixedSeedsMatchTheReference) {
    // Every device plays levels and names in these orders, so they are pinned as well.
    const struct {
        int seed;
        std::vector<int> order;
    } cases[] = {
        {10, {9, 7, 8, 1, 2, 6, 3, 4, 5, 0}},
        {11, {4, 1, 5, 9, 2, 0, 3, 6, 8, 7}},
        {1987, {7, 8, 0, 2, 5, 9, 6, 3, 4, 1}},
    };
    for (const auto& c : cases) {
        auto array = zeroToNine();
        ext::Shuffle(array, c.seed);
        EXPECT_EQ(array, referenceShuffle(10, c.seed)) << "seed " << c.seed;
        // The input is 0 to 9 in order, so the shuffled values also tell which index each came
        // from.
        EXPECT_EQ(array, c.order) << "seed " << c.seed;
    }
    auto array = zeroToNine();
    EXPECT_EQ(ext::Shuffle(array), referenceShuffle(10, 1987)) << "default seed";
}

TEST(Shuffle, ArrayFormShufflesInPlaceAndListFormCopies) {
    auto array = zeroToNine();
    auto& returned = ext::Shuffle(array, 10);
    EXPECT_EQ(&returned, &array);

    // Being const, the list selects the overload that returns a shuffled copy.
    const auto list = zeroToNine();
    const std::vector<int> shuffled = ext::Shuffle(list, 10);
    EXPECT_EQ(list, zeroToNine());
    EXPECT_EQ(shuffled, array);
}

TEST(Shuffle, FewerThanTwoElementsDrawNothing) {
    std::vector<int> empty, one{5};
    EXPECT_TRUE(ext::Shuffle(empty, 10).empty());
    EXPECT_EQ(ext::Shuffle(one, 10), std::vector<int>{5});
}

TEST(Shuffle, MixedShufflesDifferBetweenCalls) {
    std::vector<int> many(50);
    std::iota(many.begin(), many.end(), 0);
    // The const view selects the copying form, so both calls start from the same sorted input.
    const std::vector<int>& list = many;
    const auto first = ext::Shuffle(list, 1987, true);
    const auto second = ext::Shuffle(list, 1987, true);
    // 50! orders: two equal ones mean the clock seed repeated.
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), many.begin()));
}

}  // namespace
