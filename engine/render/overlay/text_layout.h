#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// How a text is cut into lines and sized for its box. Lines point into the given text.
struct TextLayout {
    struct Line {
        std::string_view text;
        float width = 0;
    };
    float pixelSize = 0;
    float lineHeight = 0;
    std::vector<Line> lines;

    float height() const { return lineHeight * float(lines.size()); }
};

struct TextFit {
    // Breaks lines between words where a line would pass the box's width; a word longer
    // than the width stays whole on its line.
    bool wrap = false;
    // Shrinks the size, down to minSize, until the text fits inside the box.
    bool shrinkToFit = false;
    float minSize = 10;
};

// The width of a run of text and the height of a line, at a pixel size.
struct TextMetrics {
    std::function<float(std::string_view, float)> width;
    std::function<float(float)> lineHeight;
};

// Lays text into a box of `box` pixels: explicit '\n' breaks always, wrapping and shrinking
// as `fit` asks. Pure, so that fitting can be checked without a font.
TextLayout layoutText(std::string_view text, float pixelSize, Vec2 box, const TextFit& fit,
                      const TextMetrics& metrics);

}  // namespace engine
