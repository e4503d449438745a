#pragma once
#include <string>

#include "engine/ui/box.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

// A picture cut from a texture: the texture's path or id and the pixel rectangle in it.
// An empty texture draws a plain rectangle of the colour.
struct Sprite {
    std::string texture;
    Box rect;
    // Pixels of the rectangle kept unscaled at its edges (left, bottom, right, top) when the
    // sprite is drawn sliced.
    Vec4 border{0, 0, 0, 0};
    bool empty() const { return texture.empty(); }
};

enum class ImageType { Simple, Sliced };

// A sprite (or plain colour) over the element's rectangle, tinted by the colour. Simple
// stretches the whole sprite; Sliced keeps the sprite's border at its size (corners
// unscaled, edges stretched one way, the middle both), so a rounded panel stays round at
// any size.
class Image : public Graphic {
  public:
    Image() : Graphic(GraphicKind::Image) {}
    Sprite sprite;
    ImageType type = ImageType::Simple;
    // Canvas units per sprite pixel of the border.
    float pixelsPerUnitMultiplier = 1;

    void setSpriteTexture(const std::string& texture) { sprite.texture = texture; }
    void setSpriteBorder(Vec4 border) { sprite.border = border; }
};

// A whole texture, or a part of it in texture coordinates (0..1), without a sprite.
class RawImage : public Graphic {
  public:
    RawImage() : Graphic(GraphicKind::RawImage) {}
    std::string texture;
    Box uvRect{{0, 0}, {1, 1}};
};

}  // namespace engine::ui
