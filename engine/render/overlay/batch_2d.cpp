/*
 * Turns rectangles, discs, pictures and text into one vertex list, one index list and a list of
 * commands that say which texture each run of indices uses. Every shape ends in pushQuad, which
 * applies the current opacity and either extends the last command or starts a new one. Drawing
 * order is therefore call order, and alternating between textures costs one command per change.
 * Commands hold plain texture pointers, so the textures must stay alive until the commands have
 * been drawn or cleared.
 */
#include "engine/render/overlay/batch_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/render/overlay/font.h"

namespace engine {

namespace {

constexpr int kShapeSize = 64;
// The disc's texels, inset so bilinear filtering never reaches the white half.
constexpr Vec2 kDiscUv0{1.0f / (2 * kShapeSize), 1.0f / kShapeSize};
constexpr Vec2 kDiscUv1{(kShapeSize - 1.0f) / (2 * kShapeSize), (kShapeSize - 1.0f) / kShapeSize};
// The middle of the white half: texel 96 of 128 across, far enough from the disc that filtering
// reads only white.
constexpr Vec2 kWhiteUv{0.75f, 0.5f};

std::unique_ptr<Texture2D> makeShapeTexture() {
    Image img(2 * kShapeSize, kShapeSize, {1, 1, 1, 1});
    const float c = kShapeSize * 0.5f, r = c - 2;
    for (int y = 0; y < kShapeSize; ++y) {
        for (int x = 0; x < kShapeSize; ++x) {
            float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
            // Coverage falls from 1 to 0 over one texel: with r = 30, a distance of 29.5 gives 1,
            // 30 gives 0.5 and 30.5 gives 0.
            float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            img.setPixel(x, y, {1, 1, 1, a});
        }
    }
    auto t = std::make_unique<Texture2D>(std::move(img), "shapes");
    t->wrap = WrapMode::Clamp;
    return t;
}

}  // namespace

Batch2D::Batch2D() {
    // The bottom entry stays for the life of the batch, because opacity() reads back() without
    // checking for an empty stack.
    opacity_.push_back(1);
}

const Texture2D& Batch2D::shapeTexture() {
    // Built on the first call and shared by all batches; its fixed address lets consecutive plain
    // shapes match in pushQuad.
    static const std::unique_ptr<Texture2D> texture = makeShapeTexture();
    return *texture;
}

void Batch2D::clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    // Also drops groups left open by a missing pop, so they cannot dim the next frame.
    opacity_.assign(1, 1.0f);
}

void Batch2D::pushOpacity(float alpha) {
    // Each entry stores the product of its whole chain, so 0.5 inside 0.5 is kept as 0.25 and a
    // pop needs no division.
    opacity_.push_back(opacity() * std::clamp(alpha, 0.0f, 1.0f));
}

void Batch2D::popOpacity() {
    if (opacity_.size() > 1) opacity_.pop_back();
}

void Batch2D::pushQuad(const std::array<Vec2, 4>& corners, const Texture* texture, Vec2 uv0,
                       Vec2 uv1, Color color) {
    color.w *= opacity();
    // Leaving before the command check means an invisible shape neither splits a run nor leaves a
    // command with no indices.
    if (color.w <= 0) return;
    if (commands_.empty() || commands_.back().texture != texture) {
        commands_.push_back({texture, static_cast<uint32_t>(indices_.size()), 0});
    }
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({corners[0], uv0, color});
    vertices_.push_back({corners[1], {uv1.x, uv0.y}, color});
    vertices_.push_back({corners[2], uv1, color});
    vertices_.push_back({corners[3], {uv0.x, uv1.y}, color});
    // Two triangles share the diagonal from the first to the third corner. Indices count from the
    // start of the whole vertex list, so the third quad has base 8 and adds 8, 9, 10, 8, 10, 11.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    commands_.back().indexCount += 6;
}

static std::array<Vec2, 4> cornersOf(const ScreenRect& r) {
    return {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x + r.width, r.y + r.height},
            Vec2{r.x, r.y + r.height}};
}

void Batch2D::quad(const ScreenRect& r, Color color) {
    pushQuad(cornersOf(r), &shapeTexture(), kWhiteUv, kWhiteUv, color);
}

void Batch2D::quad(const std::array<Vec2, 4>& corners, const Texture* texture, const ScreenRect& uv,
                   Color color) {
    if (!texture) {
        pushQuad(corners, &shapeTexture(), kWhiteUv, kWhiteUv, color);
        return;
    }
    pushQuad(corners, texture, {uv.x, uv.y}, {uv.x + uv.width, uv.y + uv.height}, color);
}

void Batch2D::image(const ScreenRect& r, const Texture& texture, Color tint, const ScreenRect& uv) {
    quad(cornersOf(r), &texture, uv, tint);
}

void Batch2D::disc(Vec2 center, float radius, Color color) {
    // The disc fills the texture cell up to two texels from its edge; grow the quad to match.
    float half = radius * (kShapeSize * 0.5f - 1) / (kShapeSize * 0.5f - 2);
    // The texture coordinates span 62 texels, a half side of 31, around a disc of radius 30. A
    // radius of 60 pixels thus needs a half side of 62.
    ScreenRect r{center.x - half, center.y - half, 2 * half, 2 * half};
    pushQuad(cornersOf(r), &shapeTexture(), kDiscUv0, kDiscUv1, color);
}

float Batch2D::text(Font* font, float pixelSize, Vec2 topLeft, std::string_view utf8, Color color) {
    if (!font || utf8.empty() || pixelSize <= 0) return 0;
    // layoutLine appends, so glyphs from the previous line must go first.
    glyphs_.clear();
    float width = font->layoutLine(utf8, pixelSize, topLeft, &glyphs_);
    // The same pixelSize must be used here as for the layout, since the glyphs' texture
    // coordinates belong to that size's atlas.
    const Texture* atlas = font->atlasTexture(pixelSize);
    for (const Glyph& g : glyphs_) {
        pushQuad({g.p0, Vec2{g.p1.x, g.p0.y}, g.p1, Vec2{g.p0.x, g.p1.y}}, atlas, g.uv0, g.uv1,
                 color);
    }
    return width;
}

void Batch2D::textInBox(Font* font, float pixelSize, const ScreenRect& box, std::string_view utf8,
                        Color color, TextAlign align, TextVerticalAlign vertical,
                        const TextFit& fit) {
    if (!font) return;
    TextMetrics metrics{[font](std::string_view s, float size) { return font->measure(s, size); },
                        [font](float size) { return font->lineHeight(size); }};
    TextLayout layout = layoutText(utf8, pixelSize, {box.width, box.height}, fit, metrics);
    // Negative when the text is taller than the box: Middle then overflows equally above and
    // below, Bottom only above.
    float spare = box.height - layout.height();
    float y = vertical == TextVerticalAlign::Top      ? box.y
              : vertical == TextVerticalAlign::Middle ? box.y + spare * 0.5f
                                                      : box.y + spare;
    for (const TextLayout::Line& line : layout.lines) {
        float x = align == TextAlign::Left     ? box.x
                  : align == TextAlign::Center ? box.x + (box.width - line.width) * 0.5f
                                               : box.x + box.width - line.width;
        // The layout's own size is used because fitting may have made it smaller than the one
        // requested.
        text(font, layout.pixelSize, {x, y}, line.text, color);
        y += layout.lineHeight;
    }
}

}  // namespace engine
