#pragma once
#include <array>

#include "engine/core/component.h"
#include "engine/ui/box.h"

namespace engine::ui {

class Canvas;

// The bounds of corners in x and y.
Box boundsOf(const std::array<Vec3, 4>& corners);

// The rectangle of a UI element, beside its transform. The parent's rectangle and the
// anchors give the reference point; the transform's local position is the pivot's place
// relative to the parent's pivot. When the reference point moves (the screen or the parent
// is resized, the anchors change), the local position moves with it, so the anchored
// position is kept. Tweening the local position moves the element as expected.
class Rect : public Component {
  public:
    // Fractions of the parent's rectangle; apart they stretch the element with its parent.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle that sits at the anchored position, as fractions of its size.
    Vec2 pivot{0.5f, 0.5f};
    // Size added to the span of the anchors (the whole size when the anchors meet).
    Vec2 sizeDelta{100, 100};

    void onCreate() override { layout(); }

    // The pivot's offset from the anchors' reference point, in the parent's units.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);
    // Both anchors at once: equal ones pin the element, apart ones stretch it.
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // Size in its own units; a screen canvas's rectangle is the whole screen.
    Vec2 size() const;
    // Its rectangle in its own units, around the pivot.
    Box localBox() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right. For a screen
    // canvas world space is screen pixels.
    std::array<Vec3, 4> worldCorners() const;
    // The screen-space bounds of the corners.
    Box screenBox() const;
    // The corners for the size a layout pass has just found, bringing nothing up to date:
    // for walks over a canvas just laid out.
    std::array<Vec3, 4> placedCorners(Vec2 size) const;
    bool containsScreenPoint(Vec2 point) const { return screenBox().contains(point); }

    Rect* parentRect() const;
    // The nearest canvas at or above this element.
    Canvas* canvas() const;

    // Brings the element and its ancestors up to date with the current layout; queries do
    // it themselves.
    void layout() const;
    // Brings only this element up to date; its ancestors must be current (layout passes).
    void placeSelf() const;
    // The same, for passes that know the parent's rectangle (null: none) and its current
    // size; an element that is not a screen canvas. Returns this element's size.
    Vec2 placeIn(const Rect* parent, Vec2 parentSize) const;

  private:
    Vec2 sizeIn(Vec2 parentSize) const { return parentSize * (anchorMax - anchorMin) + sizeDelta; }
    Vec2 anchorReference(const Rect* parent, Vec2 parentSize) const;
    Canvas* screenCanvasHere() const;

    // The reference point last applied to the local position; zero until placed, so a
    // local position set before placement reads as the anchored position.
    mutable Vec2 reference_{0, 0};
};

}  // namespace engine::ui
