#include "engine/ui/draw_order.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

namespace {
void walk(Transform& t, Canvas& canvas, const std::function<void(Graphic&, Canvas&)>& visit) {
    SceneObject& o = t.object();
    if (!o.activeInHierarchy()) return;
    for (Graphic* g : o.getComponents<Graphic>()) {
        if (g->enabled()) visit(*g, canvas);
    }
    for (Transform* child : t.children()) walk(*child, canvas, visit);
}
}  // namespace

void forEachGraphicInDrawOrder(Runtime& runtime,
                               const std::function<void(Graphic&, Canvas&)>& visit) {
    std::vector<Canvas*> canvases = runtime.findAll<Canvas>();
    std::erase_if(canvases, [](Canvas* c) { return !c->enabled() || !c->drivenByScreen(); });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) {
        c->layoutTree();
        walk(c->transform(), *c, visit);
    }
}

}  // namespace engine::ui
