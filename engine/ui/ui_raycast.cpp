/*
 * Collects the graphics under a point in drawing order, then reverses the list so that the topmost
 * comes first.
 */
#include "engine/ui/ui_raycast.h"

#include <algorithm>

#include "engine/ui/draw_order.h"
#include "engine/ui/graphic.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect.h"

namespace engine::ui {

std::vector<UiHit> raycastUi(Runtime& runtime, Vec2 screenPoint) {
    std::vector<UiHit> hits;
    forEachGraphicInDrawOrder(runtime, [&](const PlacedGraphic& p) {
        if (!p.graphic.raycastTarget || !p.rect) return;
        if (!boundsOf(p.corners()).contains(screenPoint)) return;
        // Asked last, so groups are looked at just for graphics already found under the point.
        if (!OpacityGroup::allowsRaycasts(p.graphic.object())) return;
        hits.push_back({&p.graphic, &p.canvas});
    });
    // Drawn last is on top.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace engine::ui
