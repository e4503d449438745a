#pragma once
#include "engine/core/math.h"

namespace engine::ui {

// An axis-aligned rectangle by its corners. Screen boxes are in pixels from the bottom-left
// corner of the screen, y up.
struct Box {
    Vec2 min{0, 0};
    Vec2 max{0, 0};

    static Box fromPositionSize(Vec2 position, Vec2 size) { return {position, position + size}; }

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool operator==(const Box&) const = default;
};

}  // namespace engine::ui
