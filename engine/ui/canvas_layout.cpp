#include "engine/ui/canvas_layout.h"

#include "engine/ui/canvas.h"

namespace engine::ui {

CanvasLayout::CanvasLayout(Runtime& runtime) : runtime_(runtime) {
    runtime.addSlotHandler(Slot::CanvasLayoutForInput, "CanvasLayout", [this] { layoutAll(); });
    runtime.addSlotHandler(Slot::CanvasLayout, "CanvasLayout", [this] { layoutAll(); });
}

void CanvasLayout::layoutAll() {
    for (Canvas* c : runtime_.findAll<Canvas>()) {
        if (c->enabled() && c->isRootCanvas()) c->layoutTree();
    }
}

}  // namespace engine::ui
