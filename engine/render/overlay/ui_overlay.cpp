/*
 * Walks the UI's draw list and turns each item into quads, images or text on the batch. Item
 * positions come with y up, so each is converted with the screen height before it reaches the
 * batch. Textures are looked up by name as each item is drawn, so drawUi registers the built-in
 * shapes first; an item naming one would otherwise not find it on the first frame.
 */
#include "engine/render/overlay/ui_overlay.h"

#include "engine/render/overlay/nine_slice.h"
#include "engine/render/overlay/ui_shapes.h"
#include "engine/ui/draw_list.h"

namespace engine {

namespace {

using ui::UiDrawItem;

// UI boxes are in pixels from the bottom-left, y up; the batch works from the top-left.
Vec2 flip(Vec2 p, float height) {
    // On a screen 1080 high, y 1000 becomes 80.
    return {p.x, height - p.y};
}

// A box of texture coordinates measured from the bottom-left (0..1) in the batch's terms,
// where v runs down from the top row.
ScreenRect uvFromBottomLeft(const ui::Box& b) {
    // The box's top edge becomes the starting v: a box from y 0.75 to 1 gives v 0 with height
    // 0.25.
    return {b.min.x, 1 - b.max.y, b.width(), b.height()};
}

// Left alignments are not listed and reach the default.
TextAlign horizontal(ui::TextAlignment a) {
    switch (a) {
        case ui::TextAlignment::UpperCenter:
        case ui::TextAlignment::MiddleCenter:
        case ui::TextAlignment::LowerCenter:
            return TextAlign::Center;
        case ui::TextAlignment::UpperRight:
        case ui::TextAlignment::MiddleRight:
        case ui::TextAlignment::LowerRight:
            return TextAlign::Right;
        default:
            return TextAlign::Left;
    }
}

// Upper alignments are not listed and reach the default.
TextVerticalAlign vertical(ui::TextAlignment a) {
    switch (a) {
        case ui::TextAlignment::MiddleLeft:
        case ui::TextAlignment::MiddleCenter:
        case ui::TextAlignment::MiddleRight:
            return TextVerticalAlign::Middle;
        case ui::TextAlignment::LowerLeft:
        case ui::TextAlignment::LowerCenter:
        case ui::TextAlignment::LowerRight:
            return TextVerticalAlign::Bottom;
        default:
            return TextVerticalAlign::Top;
    }
}

// Reorders the corners to run clockwise on screen from the top-left. Only unsliced quads use these
// corners; sliced sprites and text are placed by item.bounds, so they stay axis-aligned whatever
// the corners say.
void drawItem(const UiDrawItem& item, Batch2D& batch, float height, TextureLibrary& textures) {
    // Corners arrive bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> quad = {flip(item.corners[1], height), flip(item.corners[2], height),
                                flip(item.corners[3], height), flip(item.corners[0], height)};
    switch (item.kind) {
        case UiDrawItem::Kind::Rectangle:
            batch.quad(quad, nullptr, {}, item.color);
            break;
        case UiDrawItem::Kind::Sprite: {
            std::shared_ptr<Texture> tex = textures.find(item.texture);
            // A sprite whose texture is not found still shows, as a plain rectangle in its colour.
            if (!tex) {
                batch.quad(quad, nullptr, {}, item.color);
                break;
            }
            // Sprite rectangles are texture pixels from the bottom-left.
            ui::Box r = item.textureRect;
            Vec2 size(float(tex->width()), float(tex->height()));
            // An empty rectangle stands for the whole texture. This has to be settled before both
            // the sliced and the plain path read r.
            if (r.width() <= 0 || r.height() <= 0) r = {{0, 0}, size};
            if (item.sliced) {
                // The target is flipped to y down, while the sprite rectangle below stays in
                // texture pixels counted from the bottom-left.
                ScreenRect target{item.bounds.min.x, height - item.bounds.max.y,
                                  item.bounds.width(), item.bounds.height()};
                ScreenRect sprite{r.min.x, r.min.y, r.width(), r.height()};
                for (const NineSlicePiece& piece :
                     nineSlice(target, size, sprite, item.border, item.borderScale))
                    batch.image(piece.screen, *tex, item.color, piece.uv);
                break;
            }
            // Dividing by the size gives 0..1 coordinates: pixels 32 to 64 of a 128 wide texture
            // become 0.25 to 0.5.
            batch.quad(quad, tex.get(), uvFromBottomLeft({r.min / size, r.max / size}), item.color);
            break;
        }
        case UiDrawItem::Kind::Texture: {
            std::shared_ptr<Texture> tex = textures.find(item.texture);
            // Unlike a sprite's, this textureRect is already in 0..1, so it is not divided by the
            // size.
            batch.quad(quad, tex.get(), uvFromBottomLeft(item.textureRect), item.color);
            break;
        }
        case UiDrawItem::Kind::Text: {
            ScreenRect box{item.bounds.min.x, height - item.bounds.max.y, item.bounds.width(),
                           item.bounds.height()};
            TextFit fit{item.wrap, item.bestFit, item.minFontSize};
            // The shadow is drawn first so that the text covers it, and is skipped when its alpha
            // is zero.
            if (item.shadowColor.w > 0) {
                ScreenRect under = box;
                under.x += item.shadowOffset.x;
                // The offset has y up but the box has y down, hence the minus: an offset of (1,
                // -1) moves the shadow one pixel right and one down.
                under.y -= item.shadowOffset.y;
                batch.textInBox(Font::defaultFont(), item.fontSize, under, item.text,
                                item.shadowColor, horizontal(item.alignment),
                                vertical(item.alignment), fit);
            }
            batch.textInBox(Font::defaultFont(), item.fontSize, box, item.text, item.color,
                            horizontal(item.alignment), vertical(item.alignment), fit);
            break;
        }
    }
}

}  // namespace

void drawUi(Runtime& rt, Batch2D& batch, glm::ivec2 screenSize, TextureLibrary& textures) {
    ui_shapes::addTo(textures);
    for (const UiDrawItem& item : ui::collectUiDrawList(rt))
        drawItem(item, batch, float(screenSize.y), textures);
}

}  // namespace engine
