/*
 * Runs the same layout pass from two slots of the frame, leaving the work to UiTrees and keeping
 * no layout state here.
 */
#include "engine/ui/canvas_layout.h"

#include "engine/ui/ui_trees.h"

namespace engine::ui {

CanvasLayout::CanvasLayout(Runtime& runtime) : runtime_(runtime) {
    runtime.addSlotHandler(Slot::CanvasLayoutForInput, "CanvasLayout", [this] { layoutAll(); });
    runtime.addSlotHandler(Slot::CanvasLayout, "CanvasLayout", [this] { layoutAll(); });
}

void CanvasLayout::layoutAll() {
    runtime_.system<UiTrees>().layoutAll();
}

}  // namespace engine::ui
