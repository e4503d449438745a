#pragma once
#include <array>
#include <functional>

#include "engine/core/math.h"
#include "engine/ui/box.h"

namespace engine {
class Runtime;
}

namespace engine::ui {

class Canvas;
class Graphic;
class Rect;

// A graphic as the walk meets it, its canvas just laid out.
struct PlacedGraphic {
    Graphic& graphic;
    Canvas& canvas;
    const Rect* rect = nullptr;  // null: none
    Vec2 size{0, 0};             // the rectangle's size
    float groupAlpha = 1;        // of the opacity groups at and above it

    // In screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> corners() const;
};

// Visits the live graphics of the screen canvases in drawing order: canvases by ascending
// sorting order (equal ones in scene order), each tree parents before children and siblings
// in order. Each canvas is laid out before it is walked; the walk must not change the UI's
// structure.
void forEachGraphicInDrawOrder(Runtime& runtime,
                               const std::function<void(const PlacedGraphic&)>& visit);

}  // namespace engine::ui
