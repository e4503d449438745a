#include "engine/ui/ui_raycast.h"

#include <algorithm>

#include "engine/ui/draw_order.h"
#include "engine/ui/graphic.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect.h"

namespace engine::ui {

std::vector<UiHit> raycastUi(Runtime& runtime, Vec2 screenPoint) {
    std::vector<UiHit> hits;
    forEachGraphicInDrawOrder(runtime, [&](Graphic& g, Canvas& canvas) {
        if (!g.raycastTarget) return;
        const Rect* r = g.rect();
        if (!r || !r->screenBoxAsPlaced().contains(screenPoint)) return;
        if (!OpacityGroup::allowsRaycasts(g.object())) return;
        hits.push_back({&g, &canvas});
    });
    // Drawn last is on top.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace engine::ui
