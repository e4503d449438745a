#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine::ui {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// The tint a control puts on its target graphic in each state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
    Color pressedColor{0.72f, 0.72f, 0.72f, 1};
    Color disabledColor{0.62f, 0.62f, 0.62f, 0.55f};
};

// A control the pointer can operate: a button, a toggle, a slider. It looks pressed while
// the pointer that pressed it is down over it, highlighted while a mouse hovers it, and
// greyed while it cannot be used.
class Selectable : public Component {
  public:
    bool interactable = true;
    // The graphic that shows the state; the first graphic on the control's object when
    // not set.
    Handle<Graphic> targetGraphic;
    ColorBlock colors;

    void onCreate() override;
    // Its own flag, its object live and no opacity group turning interaction off.
    bool isInteractable() const;

    // The state as the event system sees the pointer now.
    SelectionState state() const;
    Color tintFor(SelectionState s) const;
    Graphic* target() const;
};

}  // namespace engine::ui
