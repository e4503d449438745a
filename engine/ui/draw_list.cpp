/*
 * Flattens the UI into a list of self-contained draw items. The draw-order walk hands over each
 * graphic already laid out; the collector fills in what every item shares (colour, corners,
 * bounds), and describe() then adds what depends on the kind of graphic. Items are appended as the
 * walk meets them, so the list order is the drawing order.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/ui/draw_order.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"

namespace engine::ui {

namespace {

// Needs item.color set beforehand, because the text shadow derives its opacity from it. A case
// that sets no kind leaves the item a plain rectangle, as with an image that has no sprite.
void describe(const Graphic& g, UiDrawItem& item) {
    switch (g.kind()) {
        case GraphicKind::Text: {
            const auto& text = static_cast<const Text&>(g);
            item.kind = UiDrawItem::Kind::Text;
            item.text = text.text;
            // World space below a screen canvas is pixels, so the world scale is the pixel size.
            float scale = g.transform().lossyScale().y;
            item.fontSize = text.fontSize * scale;
            item.alignment = text.alignment;
            item.wrap = text.wrap;
            item.bestFit = text.bestFit;
            item.minFontSize = text.minFontSize * scale;
            item.shadowColor = text.shadowColor;
            // Dividing the drawn alpha by the text's own leaves the factor that other opacity
            // contributed: 0.25 drawn from 0.5 gives 0.5, so a shadow alpha of 0.8 becomes 0.4.
            // The lower bound avoids dividing by zero.
            item.shadowColor.w *= item.color.w / std::max(text.color.w, 1e-6f);
            item.shadowOffset = text.shadowDistance * scale;
            break;
        }
        case GraphicKind::Image: {
            const auto& image = static_cast<const Image&>(g);
            if (!image.sprite.empty()) {
                item.kind = UiDrawItem::Kind::Sprite;
                item.texture = image.sprite.texture;
                item.textureRect = image.sprite.rect;
                item.sliced = image.type == ImageType::Sliced;
                item.border = image.sprite.border;
                item.borderScale = image.pixelsPerUnitMultiplier * g.transform().lossyScale().y;
            }
            break;
        }
        case GraphicKind::RawImage: {
            const auto& raw = static_cast<const RawImage&>(g);
            if (!raw.texture.empty()) {
                item.kind = UiDrawItem::Kind::Texture;
                item.texture = raw.texture;
                item.textureRect = raw.uvRect;
            }
            break;
        }
        case GraphicKind::Plain:
            break;
    }
}

}  // namespace

std::vector<UiDrawItem> collectUiDrawList(Runtime& runtime) {
    std::vector<UiDrawItem> items;
    forEachGraphicInDrawOrder(runtime, [&](const PlacedGraphic& placed) {
        if (!placed.rect) return;
        const Graphic& g = placed.graphic;
        UiDrawItem item;
        item.source = &g;
        item.color = g.drawColor(placed.groupAlpha);
        // Tested before the corners are computed, so invisible graphics cost little.
        if (item.color.w <= 0) return;
        auto corners = placed.corners();
        for (int i = 0; i < 4; ++i) item.corners[i] = {corners[i].x, corners[i].y};
        item.bounds = boundsOf(corners);
        describe(g, item);
        items.push_back(item);
    });
    return items;
}

}  // namespace engine::ui
