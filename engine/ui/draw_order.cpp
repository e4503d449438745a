/*
 * Walks the screen canvases' graphics in drawing order and gives the visitor each one's rectangle,
 * size and group opacity. Trees are first filtered and sorted by pointer, then laid out and
 * visited one at a time.
 */
#include "engine/ui/draw_order.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_trees.h"

namespace engine::ui {

std::array<Vec3, 4> PlacedGraphic::corners() const {
    // Without a rectangle the four corners are all zero, so callers check rect first.
    return rect ? rect->placedCorners(size) : std::array<Vec3, 4>{};
}

void forEachGraphicInDrawOrder(Runtime& runtime,
                               const std::function<void(const PlacedGraphic&)>& visit) {
    UiTrees& trees = runtime.system<UiTrees>();
    std::vector<const UiTree*> screens;
    for (const UiTree& t : trees.current()) {
        if (t.canvas->drivenByScreen()) screens.push_back(&t);
    }
    // Stable, so canvases with equal sorting orders keep their order from trees.current().
    std::stable_sort(screens.begin(), screens.end(), [](const UiTree* a, const UiTree* b) {
        return a->canvas->sortingOrder < b->canvas->sortingOrder;
    });
    for (const UiTree* t : screens) {
        // laidOutSize() below takes a node index but no tree, so each tree's sizes are read right
        // after its own layout.
        trees.layout(*t);
        for (const UiTreeGraphic& g : t->graphics) {
            const UiNode& node = t->nodes[size_t(g.node)];
            visit({*g.graphic, *t->canvas, node.rect, trees.laidOutSize(g.node),
                   OpacityGroup::effectiveAlpha(t->groupsOf(node))});
        }
    }
}

}  // namespace engine::ui
