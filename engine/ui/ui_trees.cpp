/*
 * Flattens the hierarchy under each enabled root canvas into arrays, and lays out rectangles from
 * them. current() rebuilds when the structure version has moved on; later walks go by index and
 * rely on parents standing before children. sizes_ is shared between trees, so it describes the
 * one laid out last.
 */
#include "engine/ui/ui_trees.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect.h"

namespace engine::ui {

const std::vector<UiTree>& UiTrees::current() {
    if (builtAt_ != runtime_.structureVersion()) rebuild();
    return trees_;
}

void UiTrees::rebuild() {
    trees_.clear();
    for (Canvas* c : runtime_.findAll<Canvas>()) {
        if (!c->enabled() || !c->isRootCanvas()) continue;
        UiTree& tree = trees_.emplace_back();
        tree.canvas = c;
        // Groups above the canvas count too.
        for (Transform* t = c->transform().parent(); t; t = t->parent())
            tree.groups.push_back(t->object().getComponent<OpacityGroup>());
        add(tree, c->transform(), -1);
    }
    builtAt_ = runtime_.structureVersion();
}

void UiTrees::add(UiTree& tree, Transform& t, int parent) {
    SceneObject& o = t.object();
    // An inactive object takes its whole subtree out of the tree.
    if (!o.activeInHierarchy()) return;
    // Kept as an index because the recursion below grows nodes, which may move its elements.
    const int index = static_cast<int>(tree.nodes.size());
    const bool parentHasRect = parent >= 0 && tree.nodes[size_t(parent)].rect;
    // An object without a rectangle breaks the chain: its children get -1, not the grandparent's
    // rectangle.
    UiNode node{&t, o.getComponent<Rect>(), parentHasRect ? parent : -1};
    // Its own group, then those above it (for the canvas: the ones gathered above it).
    const size_t above = parent >= 0 ? tree.nodes[size_t(parent)].firstGroup : 0;
    const size_t aboveCount =
        parent >= 0 ? tree.nodes[size_t(parent)].groupCount : tree.groups.size();
    node.firstGroup = static_cast<uint32_t>(tree.groups.size());
    tree.groups.push_back(o.getComponent<OpacityGroup>());
    // Copying the chain makes it one slice per node. With two groups gathered above the canvas,
    // the canvas gets firstGroup 2 and groupCount 3. Null entries stand for objects without a
    // group.
    for (size_t i = 0; i < aboveCount; ++i) tree.groups.push_back(tree.groups[above + i]);
    node.groupCount = static_cast<uint32_t>(aboveCount + 1);
    tree.nodes.push_back(node);
    for (Graphic* g : o.getComponents<Graphic>()) {
        if (g->enabled()) tree.graphics.push_back({g, index});
    }
    for (Transform* child : t.children()) add(tree, *child, index);
}

void UiTrees::layout(const UiTree& tree) {
    sizes_.resize(tree.nodes.size());
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
        const UiNode& n = tree.nodes[i];
        if (!n.rect) continue;
        if (i == 0) {
            // The canvas itself: placed by the screen, or by whatever is above it.
            n.rect->layout();
            sizes_[i] = n.rect->size();
            continue;
        }
        const Rect* parent = n.parentRect >= 0 ? tree.nodes[size_t(n.parentRect)].rect : nullptr;
        // The parent's size is already in sizes_, since its index is lower.
        sizes_[i] = n.rect->placeIn(parent, parent ? sizes_[size_t(n.parentRect)] : Vec2(0, 0));
    }
}

void UiTrees::layoutAll() {
    for (const UiTree& tree : current()) layout(tree);
}

}  // namespace engine::ui
