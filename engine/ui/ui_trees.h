#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/runtime.h"

namespace engine::ui {

class Canvas;
class Graphic;
class OpacityGroup;
class Rect;

// One live object below a root canvas, with what the UI walks need of it.
struct UiNode {
    Transform* transform = nullptr;
    const Rect* rect = nullptr;  // null: an object without a rectangle
    int parentRect = -1;         // the node holding its parent's rectangle; -1: none
    // Its opacity groups and its ancestors', nearest first (UiTree::groups).
    uint32_t firstGroup = 0, groupCount = 0;
};

struct UiTreeGraphic {
    Graphic* graphic = nullptr;
    int node = 0;
};

// The live objects under one enabled root canvas in hierarchy order (the canvas's own first,
// parents before children, siblings in order), and its enabled graphics in drawing order.
struct UiTree {
    Canvas* canvas = nullptr;
    std::vector<UiNode> nodes;
    std::vector<UiTreeGraphic> graphics;
    std::vector<const OpacityGroup*> groups;

    std::span<const OpacityGroup* const> groupsOf(const UiNode& n) const {
        return {groups.data() + n.firstGroup, n.groupCount};
    }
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
    // The size of each node's rectangle in the tree laid out last.
    Vec2 laidOutSize(int node) const { return sizes_[size_t(node)]; }

  private:
    void rebuild();
    void add(UiTree& tree, Transform& t, int parent);

    Runtime& runtime_;
    uint64_t builtAt_ = 0;
    std::vector<UiTree> trees_;
    std::vector<Vec2> sizes_;  // per node, while laying out
};

}  // namespace engine::ui
