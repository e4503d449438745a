#pragma once
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/rect.h"

namespace Tamsel::showcase {

// Where an element sits in its parent: anchors and pivot both at `anchor` (fractions of
// the parent), `position` from there and a fixed size, in canvas units.
struct Place {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{100, 100};
};

// A UI element with its rectangle under parent, made in the parent's scene.
engine::ui::Rect* uiElement(const std::string& name, engine::Transform& parent, const Place& place);

// An element carrying one component of type C.
template <class C>
C* uiElement(const std::string& name, engine::Transform& parent, const Place& place) {
    return uiElement(name, parent, place)->object().template addComponent<C>();
}

// An element that fills its parent.
engine::ui::Rect* uiFill(const std::string& name, engine::Transform& parent);

}  // namespace Tamsel::showcase
