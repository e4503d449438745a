/*
 * Works out a control's interaction state on demand and maps it to a tint. state stores nothing:
 * it combines isInteractable with what the current event system reports as hovered and pressed.
 */
#include "engine/ui/selectable.h"

#include "engine/core/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect.h"

namespace engine::ui {

namespace {
// A null object is below nothing, so the result is false when the pointer hovers no UI.
bool isAtOrBelow(const SceneObject* o, const SceneObject& root) {
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) {
        if (&t->object() == &root) return true;
    }
    return false;
}
}  // namespace

void Selectable::onCreate() {
    if (!getComponent<Rect>()) object().addComponent<Rect>();
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && OpacityGroup::allowsInteraction(object());
}

SelectionState Selectable::state() const {
    if (!isInteractable()) return SelectionState::Disabled;
    EventSystem* events = EventSystem::current();
    if (!events) return SelectionState::Normal;
    bool over = isAtOrBelow(events->hovered(), object());
    if (events->pointerPressed()) {
        // The press must belong to this very object, though the pointer may be over a child. While
        // the pointer is down, other controls read as Normal, so none highlights during a drag.
        bool mine = events->pressedObject() == &object();
        return mine && over ? SelectionState::Pressed : SelectionState::Normal;
    }
    return over ? SelectionState::Highlighted : SelectionState::Normal;
}

Color Selectable::tintFor(SelectionState s) const {
    switch (s) {
        case SelectionState::Highlighted:
            return colors.highlightedColor;
        case SelectionState::Pressed:
            return colors.pressedColor;
        case SelectionState::Disabled:
            return colors.disabledColor;
        default:
            return colors.normalColor;
    }
}

Graphic* Selectable::target() const {
    // The fallback is looked up on each call, so it also applies once the handle no longer yields
    // a graphic.
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

}  // namespace engine::ui
