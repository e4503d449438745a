/*
 * Checks how text is broken into lines and scaled to a box, using made-up metrics in place of a
 * real font so that each expected width can be worked out by hand. A table covers line breaks,
 * wrapping and shrinking one by one, and a last test checks only that a longer text ends up inside
 * its box.
 */
#include "engine/render/overlay/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Every character is half the size wide; a line is the size high.
const TextMetrics kMono{[](std::string_view s, float size) { return float(s.size()) * size / 2; },
                        [](float size) { return size; }};

// Copies the text of each line into strings, so that a whole layout compares with an expected list
// in one check.
std::vector<std::string> lines(const TextLayout& l) {
    std::vector<std::string> out;
    for (const auto& line : l.lines) out.emplace_back(line.text);
    return out;
}

}  // namespace

TEST(TextLayout, BreaksFitsAndShrinks) {
    struct Case {
        const char* name;
        const char* text;
        float size;
        Vec2 box;
        // The values are, in order, wrap, shrink and the smallest size allowed; those left out
        // keep their defaults.
        TextFit fit;
        std::vector<std::string> lines;
        float pixelSize;
    };
    // In the last case "aa bb" at size 10 is 5 * 5 = 25 wide and just fits, but two lines are 20
    // high in a box of 15. Size 8 would still need 16, while 7 needs 14. The result is 7 and not
    // 7.5, so sizes go down in whole steps.
    const Case cases[] = {
        {"explicit breaks only", "ab cd\nef", 10, {20, 100}, {}, {"ab cd", "ef"}, 10},
        {"wraps between words",
         "one two three",
         10,
         {30, 100},
         {true},
         {"one", "two", "three"},
         10},
        {"keeps words that fit together", "a b c d", 10, {20, 100}, {true}, {"a b", "c d"}, 10},
        {"a long word stays whole", "abcdefgh ij", 10, {20, 100}, {true}, {"abcdefgh", "ij"}, 10},
        {"shrinks until one line fits", "abcdef", 20, {30, 100}, {false, true, 4}, {"abcdef"}, 10},
        {"shrinks no lower than the minimum",
         "abcdef",
         20,
         {6, 100},
         {false, true, 8},
         {"abcdef"},
         8},
        {"wraps, then shrinks for height",
         "aa bb cc dd",
         10,
         {25, 15},
         {true, true, 2},
         {"aa bb", "cc dd"},
         7},
    };
    for (const Case& c : cases) {
        TextLayout l = layoutText(c.text, c.size, c.box, c.fit, kMono);
        EXPECT_EQ(lines(l), c.lines) << c.name;
        EXPECT_EQ(l.pixelSize, c.pixelSize) << c.name;
        EXPECT_EQ(l.lineHeight, c.pixelSize) << c.name;
    }
}

TEST(TextLayout, ShrunkTextFitsItsBox) {
    const Vec2 box{300, 90};
    // At size 60 a character is 30 wide, so 10 fit on a line and the box has height for one line
    // only; the 50 characters force both wrapping and shrinking.
    TextLayout l = layoutText("Keep out of the hunter's sight along the left wall", 60, box,
                              {true, true, 10}, kMono);
    EXPECT_LT(l.pixelSize, 60);
    EXPECT_LE(l.height(), box.y);
    for (const auto& line : l.lines) EXPECT_LE(line.width, box.x) << line.text;
}
