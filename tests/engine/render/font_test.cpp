#include "engine/render/overlay/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

// Texts are measured from the font's metrics (fitting tries sizes that are never drawn) and
// placed from its atlases; the two must agree to the last bit, or centred and fitted texts
// would sit off their boxes.
TEST(Font, MeasuredWidthIsTheWidthOfThePlacedGlyphsAtEverySize) {
    Font* font = Font::defaultFont();
    if (!font) GTEST_SKIP() << "DejaVuSans.ttf is not installed";
    const std::string texts[] = {
        "Level 12",
        "Reach the door before they see you",
        "\xC3\xA9t\xC3\xA9 \xC3\x9F",  // Latin-1 letters in UTF-8
        "\xE2\x82\xAC and \x01\x7f",   // outside Latin-1 and control characters: '?'
        "",
    };
    for (float size : {4.0f, 9.5f, 14.0f, 27.3f, 48.0f, 300.0f}) {
        for (const std::string& text : texts) {
            std::vector<Glyph> glyphs;
            const float placed = font->layoutLine(text, size, {0, 0}, &glyphs);
            EXPECT_EQ(font->measure(text, size), placed) << '"' << text << "\" at " << size;
        }
    }
}
