#include "engine/render/overlay/nine_slice.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(NineSlice, CornersKeepTheirSizeAndEdgesStretch) {
    // A 64-pixel sprite with 24-pixel borders over a 300 x 100 box, borders at half size.
    auto pieces = nineSlice({10, 20, 300, 100}, {64, 64}, {0, 0, 64, 64}, {24, 24, 24, 24}, 0.5f);
    ASSERT_EQ(pieces.size(), 9u);
    const NineSlicePiece& topLeft = pieces[0];
    EXPECT_FLOAT_EQ(topLeft.screen.x, 10);
    EXPECT_FLOAT_EQ(topLeft.screen.y, 20);
    EXPECT_FLOAT_EQ(topLeft.screen.width, 12);
    EXPECT_FLOAT_EQ(topLeft.screen.height, 12);
    EXPECT_FLOAT_EQ(topLeft.uv.x, 0);
    EXPECT_FLOAT_EQ(topLeft.uv.width, 24.0f / 64);
    const NineSlicePiece& middle = pieces[4];
    EXPECT_FLOAT_EQ(middle.screen.width, 300 - 24);
    EXPECT_FLOAT_EQ(middle.screen.height, 100 - 24);
    EXPECT_FLOAT_EQ(middle.uv.width, 16.0f / 64);
    const NineSlicePiece& bottomRight = pieces[8];
    EXPECT_FLOAT_EQ(bottomRight.screen.x + bottomRight.screen.width, 310);
    EXPECT_FLOAT_EQ(bottomRight.screen.y + bottomRight.screen.height, 120);
    EXPECT_FLOAT_EQ(bottomRight.uv.y + bottomRight.uv.height, 1);
}

TEST(NineSlice, ABoxSmallerThanItsBordersShrinksThemWithoutOverlap) {
    auto pieces = nineSlice({0, 0, 30, 200}, {64, 64}, {0, 0, 64, 64}, {24, 24, 24, 24}, 1);
    // No middle column is left; the two corner columns meet at the centre.
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_FLOAT_EQ(pieces[0].screen.width, 15);
    EXPECT_FLOAT_EQ(pieces[1].screen.x, 15);
    EXPECT_FLOAT_EQ(pieces[1].screen.width, 15);
    EXPECT_FLOAT_EQ(pieces[0].screen.height, 24);  // heights keep their size
}
