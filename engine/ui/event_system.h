#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {

class Button;

// Turns pointer input into UI events. The platform (the window, or a test) reports where
// the pointer is and when it is pressed and released, in screen pixels from the
// bottom-left corner; the event system finds the topmost UI graphic under it and delivers
// enter, exit, down, up, click and drag to the receivers at or above that graphic.
class EventSystem : public Component {
  public:
    // The most recently enabled live event system.
    static EventSystem* current() { return current_.get(); }

    void onEnable() override;
    void onDisable() override;

    void pointerMove(Vec2 position);
    void pointerDown(Vec2 position, int button = 0);
    void pointerUp(Vec2 position, int button = 0);
    // A press and release at one place.
    void click(Vec2 position, int button = 0) {
        pointerDown(position, button);
        pointerUp(position, button);
    }

    // The submit keys: clicks the topmost shown, interactable default button. False when
    // there is none, so the key can go on to the game.
    bool submit();
    // The cancel key: the same for the topmost shown cancel button (pause, back, resume).
    bool cancel();

    // Whether the pointer (at its last reported place) is over UI that takes pointer hits:
    // game input ignores touches there.
    bool isPointerOverGameObject() const;
    bool isPointerOverUi(Vec2 position) const;
    // The topmost UI object under the pointer.
    SceneObject* hovered() const;
    bool pointerPressed() const { return down_; }
    // The object that took the press while the pointer is down, else none.
    SceneObject* pressedObject() const { return pointer_.pressed.get(); }
    Vec2 pointerPosition() const { return pointer_.position; }

  private:
    bool clickButton(Button* b);
    SceneObject* hitAt(Vec2 position) const;
    void updateHover(SceneObject* hit);

    static inline Handle<EventSystem> current_;

    PointerEvent pointer_;
    bool hasPosition_ = false;
    bool down_ = false;
    std::vector<Handle<SceneObject>> hoverChain_;  // objects that have had enter, leaf first
    Handle<SceneObject> clickTarget_;
    Handle<SceneObject> dragTarget_;
};

}  // namespace engine::ui
