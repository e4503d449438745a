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
    bool empty() const { return texture.empty(); }
};

// A sprite (or plain colour) stretched over the element's rectangle, tinted by the colour.
class Image : public Graphic {
  public:
    Sprite sprite;
};

// A whole texture, or a part of it in texture coordinates (0..1), without a sprite.
class RawImage : public Graphic {
  public:
    std::string texture;
    Box uvRect{{0, 0}, {1, 1}};
};

}  // namespace engine::ui
