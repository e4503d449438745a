/*
 * Cuts a sprite into at most nine pieces, each pairing a screen rectangle with the part of the
 * texture it shows. Four cut positions per axis are worked out separately for screen and texture,
 * then matched by row and column from the top left. Shrinking the borders moves only the screen
 * cuts, so corners are scaled down and not cropped.
 */
#include "engine/render/overlay/nine_slice.h"

#include <algorithm>

namespace engine {

std::vector<NineSlicePiece> nineSlice(const ScreenRect& target, Vec2 textureSize,
                                      const ScreenRect& spriteRect, Vec4 border,
                                      float borderScale) {
    std::vector<NineSlicePiece> pieces;
    if (textureSize.x <= 0 || textureSize.y <= 0) return pieces;
    const float left = border.x, bottom = border.y, right = border.z, top = border.w;

    // Screen sizes of the borders, shrunk together where the target is too small for them.
    float sl = left * borderScale, sr = right * borderScale;
    float st = top * borderScale, sb = bottom * borderScale;
    if (sl + sr > target.width && sl + sr > 0) {
        // Borders of 30 and 10 on a target 20 wide give k = 0.5, so they become 15 and 5 and the
        // middle column has no width left.
        float k = target.width / (sl + sr);
        sl *= k;
        sr *= k;
    }
    if (st + sb > target.height && st + sb > 0) {
        float k = target.height / (st + sb);
        st *= k;
        sb *= k;
    }
    const float xs[4] = {target.x, target.x + sl, target.x + target.width - sr,
                         target.x + target.width};
    const float ys[4] = {target.y, target.y + st, target.y + target.height - sb,
                         target.y + target.height};

    // Texture coordinates, v measured down from the top row of the texture.
    const float u[4] = {spriteRect.x / textureSize.x, (spriteRect.x + left) / textureSize.x,
                        (spriteRect.x + spriteRect.width - right) / textureSize.x,
                        (spriteRect.x + spriteRect.width) / textureSize.x};
    const float spriteTop = spriteRect.y + spriteRect.height;  // pixels from the bottom
    // Flips from bottom-up pixels to top-down v. In a texture 100 high, a sprite at y 20 with
    // height 30 and borders of 5 gives 0.5, 0.55, 0.75 and 0.8.
    const float v[4] = {1 - spriteTop / textureSize.y, 1 - (spriteTop - top) / textureSize.y,
                        1 - (spriteRect.y + bottom) / textureSize.y,
                        1 - spriteRect.y / textureSize.y};

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            ScreenRect s{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (s.width <= 0 || s.height <= 0) continue;
            ScreenRect uv{u[col], v[row], u[col + 1] - u[col], v[row + 1] - v[row]};
            pieces.push_back({s, uv});
        }
    }
    return pieces;
}

}  // namespace engine
