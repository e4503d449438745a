/*
 * Places UI rectangles relative to their parents and measures them in local and world units.
 * layout recurses to the topmost parent rectangle and places each one on the way back down, while
 * size is worked out afresh up the same chain. reference_ remembers the anchor point already
 * included in the transform's local position, which lets the two be told apart.
 */
#include "engine/ui/rect.h"

#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

Rect* Rect::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->object().getComponent<Rect>() : nullptr;
}

Canvas* Rect::canvas() const {
    return object().getComponentInParent<Canvas>();
}

Canvas* Rect::screenCanvasHere() const {
    Canvas* c = object().getComponent<Canvas>();
    return c && c->drivenByScreen() ? c : nullptr;
}

Vec2 Rect::size() const {
    if (Canvas* c = screenCanvasHere()) return c->size();
    Rect* parent = parentRect();
    // Without a parent rectangle the anchors span nothing, so the size is just sizeDelta.
    return sizeIn(parent ? parent->size() : Vec2(0, 0));
}

// Measured from the parent's pivot. For a parent 200 wide with pivot 0.5, anchors 0 and 1 lie at
// -100 and 100; a pivot of 0.25 here puts the reference at -50.
Vec2 Rect::anchorReference(const Rect* parent, Vec2 parentSize) const {
    if (!parent) return {0, 0};
    Vec2 parentMin = -parent->pivot * parentSize;
    Vec2 lo = parentMin + parentSize * anchorMin;
    Vec2 hi = parentMin + parentSize * anchorMax;
    return lo + (hi - lo) * pivot;
}

void Rect::placeSelf() const {
    if (Canvas* c = screenCanvasHere()) {
        c->fitToScreen();
        return;
    }
    const Rect* parent = parentRect();
    placeIn(parent, parent ? parent->size() : Vec2(0, 0));
}

Vec2 Rect::placeIn(const Rect* parent, Vec2 parentSize) const {
    Vec2 reference = anchorReference(parent, parentSize);
    // Only the difference is added, so whatever else moved the element survives: if the reference
    // goes from 50 to 80, a local x of 60 becomes 90 and the anchored x stays 10.
    if (reference != reference_) {
        Transform& t = transform();
        Vec3 p = t.localPosition();
        p.x += reference.x - reference_.x;
        p.y += reference.y - reference_.y;
        t.setLocalPosition(p);
        reference_ = reference;
    }
    return sizeIn(parent ? parentSize : Vec2(0, 0));
}

void Rect::layout() const {
    // Top-down: a parent's place is part of every child's world position.
    if (const Rect* parent = parentRect()) parent->layout();
    placeSelf();
}

Vec2 Rect::anchoredPosition() const {
    layout();
    Vec3 p = transform().localPosition();
    return Vec2(p.x, p.y) - reference_;
}

void Rect::setAnchoredPosition(Vec2 position) {
    // The reference must be current before it is used, or the next placement would shift the new
    // position by the outstanding difference.
    layout();
    Vec3 p = transform().localPosition();
    p.x = reference_.x + position.x;
    p.y = reference_.y + position.y;
    transform().setLocalPosition(p);
}

Box Rect::localBox() const {
    Vec2 s = size();
    Vec2 min = -pivot * s;
    return {min, min + s};
}

Box boundsOf(const std::array<Vec3, 4>& corners) {
    // Starts from a real corner rather than zero, so the box doesn't stretch to the origin.
    Box box{{corners[0].x, corners[0].y}, {corners[0].x, corners[0].y}};
    for (const Vec3& c : corners) {
        box.min = glm::min(box.min, Vec2(c.x, c.y));
        box.max = glm::max(box.max, Vec2(c.x, c.y));
    }
    return box;
}

std::array<Vec3, 4> Rect::placedCorners(Vec2 size) const {
    Vec2 min = -pivot * size;
    Vec2 max = min + size;
    Mat4 m = transform().localToWorldMatrix();
    auto at = [&m](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
    return {at(min.x, min.y), at(min.x, max.y), at(max.x, max.y), at(max.x, min.y)};
}

std::array<Vec3, 4> Rect::worldCorners() const {
    layout();
    return placedCorners(size());
}

Box Rect::screenBox() const {
    return boundsOf(worldCorners());
}

}  // namespace engine::ui
