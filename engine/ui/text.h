#pragma once
#include <string>

#include "engine/ui/graphic.h"

namespace engine::ui {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A line or block of text laid into its rectangle.
class Text : public Graphic {
  public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    float fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    // Long lines break between words at the rectangle's width.
    bool wrap = false;
    // Too large a text shrinks (down to minFontSize) until it fits its rectangle.
    bool bestFit = false;
    float minFontSize = 10;
};

}  // namespace engine::ui
