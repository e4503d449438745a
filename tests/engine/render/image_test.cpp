/*
 * Checks that an image built with a fill colour stores it as four bytes per pixel, and that a size
 * without area stores nothing.
 */
#include "engine/render/image.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Image, AFilledPictureHoldsTheColourRoundedAndClampedInEveryPixel) {
    struct Case {
        Color fill;
        uint8_t r, g, b, a;
    };
    // A channel is multiplied by 255 and rounded: 0.5 gives 127.5, stored as 128, and 0.998 gives
    // 254.49, stored as 254.
    const Case cases[] = {
        {{0, 0, 0, 0}, 0, 0, 0, 0},
        {{1, 1, 1, 1}, 255, 255, 255, 255},
        {{1, 1, 1, 0}, 255, 255, 255, 0},
        {{0.5f, 0.2f, 1.0f / 255, 0.998f}, 128, 51, 1, 254},
        {{-1, 2, 0.4f / 255, 0.6f / 255}, 0, 255, 0, 1},
    };
    for (const Case& c : cases) {
        const Image img(3, 2, c.fill);
        ASSERT_EQ(img.pixels.size(), 3u * 2 * 4);
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            EXPECT_EQ(img.pixels[i], c.r) << "pixel " << i / 4;
            EXPECT_EQ(img.pixels[i + 1], c.g) << "pixel " << i / 4;
            EXPECT_EQ(img.pixels[i + 2], c.b) << "pixel " << i / 4;
            EXPECT_EQ(img.pixels[i + 3], c.a) << "pixel " << i / 4;
        }
    }
    // A zero or negative side leaves no pixels.
    EXPECT_TRUE(Image(0, 5, {1, 1, 1, 1}).pixels.empty());
    EXPECT_TRUE(Image(-2, 5, {1, 1, 1, 1}).empty());
}
