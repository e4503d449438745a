#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/ui/box.h"
#include "engine/ui/text.h"

namespace engine {
class Runtime;
}

namespace engine::ui {

class Graphic;

// One thing the UI draws this frame, in screen pixels, with everything the drawing layer
// needs and nothing it must look up. Texts and texture names point into the components:
// they stay valid until the UI is changed.
struct UiDrawItem {
    enum class Kind { Rectangle, Sprite, Texture, Text };

    Kind kind = Kind::Rectangle;
    const Graphic* source = nullptr;
    // Bottom-left, top-left, top-right, bottom-right; rotated elements are not boxes.
    std::array<Vec2, 4> corners{};
    Box bounds;
    Color color{1, 1, 1, 1};   // with the groups' opacity
    std::string_view texture;  // sprites and textures
    Box textureRect;           // sprite: pixels in the texture; texture: 0..1 coordinates
    std::string_view text;
    float fontSize = 0;  // in screen pixels (the canvas scale applied)
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = false;
    bool bestFit = false;
    float minFontSize = 0;          // in screen pixels
    Color shadowColor{0, 0, 0, 0};  // with the groups' opacity
    Vec2 shadowOffset{0, 0};        // screen pixels, y up
    // Sprites drawn in nine slices: the border in texture pixels (left, bottom, right, top)
    // and its size on the screen per texture pixel.
    bool sliced = false;
    Vec4 border{0, 0, 0, 0};
    float borderScale = 1;
};

// Everything visible on the screen canvases, in drawing order. Fully transparent items
// are left out.
std::vector<UiDrawItem> collectUiDrawList(Runtime& runtime);

}  // namespace engine::ui
