#pragma once
#include <vector>

#include "engine/render/overlay/batch_2d.h"

namespace engine {

struct NineSlicePiece {
    ScreenRect screen;  // pixels, top-left origin, y down
    ScreenRect uv;      // texture coordinates, v down from the top row
};

// The pieces of a sliced sprite drawn over `target`: the corners at the border's size
// times `borderScale`, the edges stretched along their side, the middle both ways. A
// target smaller than its borders shrinks them in proportion, so the corners never
// overlap. `spriteRect` is in texture pixels from the bottom-left; border is left, bottom,
// right, top in texture pixels. Empty pieces are left out.
std::vector<NineSlicePiece> nineSlice(const ScreenRect& target, Vec2 textureSize,
                                      const ScreenRect& spriteRect, Vec4 border, float borderScale);

}  // namespace engine
