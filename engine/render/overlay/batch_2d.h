#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/overlay/font.h"
#include "engine/render/overlay/text_layout.h"
#include "engine/render/texture.h"

namespace engine {

// A rectangle in screen pixels, origin at the top-left corner, y down.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct Vertex2D {
    Vec2 position;
    Vec2 uv;
    Color color;
};

// A run of indices drawn with one texture: one draw call.
struct Batch2DCommand {
    const Texture* texture = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Screen-space drawing collected for a frame: coloured quads, pictures, discs and text, in the
// order given. Consecutive shapes that sample the same texture share one draw call; plain
// quads and discs share the built-in shape texture.
class Batch2D {
  public:
    Batch2D();

    void clear();
    // Everything drawn until the matching pop is multiplied by this opacity (groups nest).
    void pushOpacity(float alpha);
    void popOpacity();

    void quad(const ScreenRect& r, Color color);
    // Any four corners (top-left, top-right, bottom-right, bottom-left), for rotated pictures.
    void quad(const std::array<Vec2, 4>& corners, const Texture* texture, const ScreenRect& uv,
              Color color);
    void image(const ScreenRect& r, const Texture& texture, Color tint = {1, 1, 1, 1},
               const ScreenRect& uv = {0, 0, 1, 1});
    // A filled disc with a soft one-pixel rim.
    void disc(Vec2 center, float radius, Color color);
    // One line of text with its top at `top`; returns its width in pixels. A missing font
    // draws nothing.
    float text(Font* font, float pixelSize, Vec2 topLeft, std::string_view utf8, Color color);
    // Text placed in a box by its alignment; lines break at '\n', and wrap or shrink to the
    // box as `fit` asks.
    void textInBox(Font* font, float pixelSize, const ScreenRect& box, std::string_view utf8,
                   Color color, TextAlign align, TextVerticalAlign vertical,
                   const TextFit& fit = {});

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Batch2DCommand>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }

    // The texture behind plain shapes: a disc on the left half, white on the right.
    static const Texture2D& shapeTexture();

  private:
    void pushQuad(const std::array<Vec2, 4>& corners, const Texture* texture, Vec2 uv0, Vec2 uv1,
                  Color color);
    float opacity() const { return opacity_.back(); }

    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch2DCommand> commands_;
    std::vector<float> opacity_;
    std::vector<Glyph> glyphs_;  // scratch for text layout
};

}  // namespace engine
