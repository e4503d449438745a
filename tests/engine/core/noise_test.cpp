/*
 * Checks the two noise functions against properties rather than stored values: zeros at whole
 * coordinates, a period of 256, range, continuity and the result for non-finite input. The second
 * function is held to be the first one moved from -1..1 to 0..1, so a zero there reads 0.5 here.
 */
#include "engine/core/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::gradientNoise;
using engine::perlinNoise;

TEST(Noise, VanishesOnTheLatticeAndRepeatsEvery256Units) {
    for (float x : {-300.0f, -1.0f, 0.0f, 3.0f, 255.0f, 1e6f}) {
        for (float y : {-7.0f, 0.0f, 12.0f}) {
            EXPECT_EQ(gradientNoise(x, y), 0.0f) << x << "," << y;
            EXPECT_EQ(perlinNoise(x, y), 0.5f) << x << "," << y;
        }
    }
    for (float x : {0.3f, 17.71f}) {
        // Shifts one axis up and the other down by a full period; the tolerance covers the
        // fraction bits lost in the larger coordinates.
        EXPECT_NEAR(gradientNoise(x, 2.4f), gradientNoise(x + 256.0f, 2.4f - 256.0f), 1e-4f);
    }
}

TEST(Noise, StaysInRangeVariesAndIsContinuous) {
    float lowest = 1, highest = -1;
    for (int i = 0; i < 400; ++i) {
        for (int j = 0; j < 400; ++j) {
            // The uneven steps land at different places within the cells and cover about -20 to 21
            // in x and -20 to 19 in y, so negative coordinates are included.
            const float x = -20.0f + i * 0.1037f, y = -20.0f + j * 0.0971f;
            const float g = gradientNoise(x, y);
            ASSERT_GE(g, -1.0f);
            ASSERT_LE(g, 1.0f);
            EXPECT_FLOAT_EQ(perlinNoise(x, y), (g + 1.0f) * 0.5f);
            // The fade curve keeps the slope bounded across cell borders.
            ASSERT_LT(std::abs(gradientNoise(x + 1e-3f, y) - g), 0.01f) << x << "," << y;
            lowest = std::min(lowest, g);
            highest = std::max(highest, g);
        }
    }
    // Guards against noise that keeps within range merely by being almost flat.
    EXPECT_LT(lowest, -0.4f);
    EXPECT_GT(highest, 0.4f);
}

TEST(Noise, NonFiniteCoordinatesGiveZero) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(gradientNoise(std::nanf(""), 1.5f), 0.0f);
    EXPECT_EQ(gradientNoise(0.5f, -inf), 0.0f);
    EXPECT_EQ(perlinNoise(inf, 0.5f), 0.5f);
}

}  // namespace
