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
    Text() : Graphic(GraphicKind::Text) { color = {0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    float fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    // Long lines break between words at the rectangle's width.
    bool wrap = false;
    // Too large a text shrinks (down to minFontSize) until it fits its rectangle.
    bool bestFit = false;
    float minFontSize = 10;
    // A copy drawn behind, offset by shadowDistance (canvas units), so that text reads over
    // the level; a transparent colour draws none.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowDistance{3, -3};
};

}  // namespace engine::ui
