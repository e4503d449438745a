/*
 * Breaks text into lines and, on request, lowers the font size until the block fits its box.
 * layoutAt lays out the whole text at one size, splitting at '\n' and wrapping each paragraph if
 * asked; layoutText repeats it at smaller sizes while fits says no. Widths and line heights come
 * from the caller's metrics.
 */
#include "engine/render/overlay/text_layout.h"

#include <algorithm>

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimEnd(std::string_view s) {
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// One paragraph (no '\n') broken into lines no wider than maxWidth where words allow.
void wrapParagraph(std::string_view para, float size, float maxWidth, const TextMetrics& m,
                   std::vector<TextLayout::Line>& out) {
    size_t start = 0;
    while (true) {
        // Grow the line word by word while it fits.
        size_t end = start;
        // While this is npos the line has no word yet, and the first word is taken whatever its
        // width. A word wider than the box thus overflows, and the loop still advances.
        size_t lastFit = std::string_view::npos;
        while (end < para.size()) {
            size_t wordEnd = end;
            while (wordEnd < para.size() && isSpace(para[wordEnd])) ++wordEnd;
            while (wordEnd < para.size() && !isSpace(para[wordEnd])) ++wordEnd;
            std::string_view candidate = trimEnd(para.substr(start, wordEnd - start));
            // With 10 pixels per character and a limit of 50, "aa bb cc" stops here at "aa bb cc"
            // (80) and keeps "aa bb" (50).
            if (lastFit != std::string_view::npos && m.width(candidate, size) > maxWidth) break;
            lastFit = wordEnd;
            end = wordEnd;
        }
        std::string_view line = trimEnd(para.substr(start, end - start));
        out.push_back({line, m.width(line, size)});
        start = end;
        while (start < para.size() && isSpace(para[start])) ++start;
        // Spaces at the end of a paragraph do not start another line.
        if (start >= para.size()) return;
    }
}

TextLayout layoutAt(std::string_view text, float size, Vec2 box, bool wrap, const TextMetrics& m) {
    TextLayout layout;
    layout.pixelSize = size;
    layout.lineHeight = m.lineHeight(size);
    size_t start = 0;
    // The comparison includes the end, so empty text gives one empty line and "a\n" gives two
    // lines.
    while (start <= text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view para = text.substr(start, end - start);
        if (wrap && !para.empty()) {
            wrapParagraph(para, size, box.x, m, layout.lines);
        } else {
            layout.lines.push_back({para, m.width(para, size)});
        }
        start = end + 1;
    }
    return layout;
}

bool fits(const TextLayout& layout, Vec2 box) {
    // Half a pixel of overflow is tolerated in both directions, so a box 100 wide accepts a line
    // of 100.5.
    if (layout.height() > box.y + 0.5f) return false;
    return std::all_of(layout.lines.begin(), layout.lines.end(),
                       [&](const TextLayout::Line& l) { return l.width <= box.x + 0.5f; });
}

}  // namespace

TextLayout layoutText(std::string_view text, float pixelSize, Vec2 box, const TextFit& fit,
                      const TextMetrics& metrics) {
    TextLayout layout = layoutAt(text, pixelSize, box, fit.wrap, metrics);
    if (!fit.shrinkToFit) return layout;
    // Step down a pixel at a time: sizes are few, and wrapping makes the fit non-monotonic
    // enough that a bisection could skip the largest size that fits.
    float minSize = std::min(fit.minSize, pixelSize);
    // From 14 with a minimum of 10.5 the sizes tried are 14, 13, 12 and 11. The last layout is
    // returned even if it still does not fit.
    for (float size = pixelSize; !fits(layout, box) && size - 1 >= minSize;) {
        size -= 1;
        layout = layoutAt(text, size, box, fit.wrap, metrics);
    }
    return layout;
}

}  // namespace engine
