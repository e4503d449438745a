#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/runtime.h"

namespace engine::ui {

class Canvas;
class Graphic;
class Rect;

// One live object below a root canvas, with what the UI walks need of it.
struct UiNode {
    Transform* transform = nullptr;
    const Rect* rect = nullptr;  // null: an object without a rectangle
    int parentRect = -1;         // the node holding its parent's rectangle; -1: none
};

// The live objects under one enabled root canvas in hierarchy order (the canvas's own first,
// parents before children, siblings in order), and its enabled graphics in drawing order.
struct UiTree {
    Canvas* canvas = nullptr;
    std::vector<UiNode> nodes;
    std::vector<Graphic*> graphics;
};

// The root canvases' trees, walked out of the hierarchy once and kept while the runtime's
// structure stays put (objects, components and whether they are live, parents, sibling
// order), so that the walks of every frame (layout, drawing, pointer hits) look up no
// component types. What may change between frames without a rebuild (rectangles, texts,
// colours, sorting orders, the screen) is read at the time of each walk.
class UiTrees : public System {
  public:
    explicit UiTrees(Runtime& runtime) : runtime_(runtime) {}

    // In scene order; valid until the structure changes, so walks over it must not change it.
    const std::vector<UiTree>& current();
    // Brings every rectangle of a tree up to date, parents first.
    void layout(const UiTree& tree);
    void layoutAll();

  private:
    void rebuild();
    void add(UiTree& tree, Transform& t, int parent);

    Runtime& runtime_;
    uint64_t builtAt_ = 0;
    std::vector<UiTree> trees_;
    std::vector<Vec2> sizes_;  // per node, while laying out
};

}  // namespace engine::ui
