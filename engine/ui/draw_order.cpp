#include "engine/ui/draw_order.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_trees.h"

namespace engine::ui {

void forEachGraphicInDrawOrder(Runtime& runtime,
                               const std::function<void(Graphic&, Canvas&)>& visit) {
    UiTrees& trees = runtime.system<UiTrees>();
    std::vector<const UiTree*> screens;
    for (const UiTree& t : trees.current()) {
        if (t.canvas->drivenByScreen()) screens.push_back(&t);
    }
    std::stable_sort(screens.begin(), screens.end(), [](const UiTree* a, const UiTree* b) {
        return a->canvas->sortingOrder < b->canvas->sortingOrder;
    });
    for (const UiTree* t : screens) {
        trees.layout(*t);
        for (Graphic* g : t->graphics) visit(*g, *t->canvas);
    }
}

}  // namespace engine::ui
