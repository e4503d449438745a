#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/window/input_event.h"
#include "engine/window/keyboard_stick.h"

namespace engine {

class OnScreenJoystick;

// The one way in for a person's input, whoever makes it (the window's SDL events, autoplay,
// replays, tests). Pointers go to the UI when a press lands on it, else a press on the lower
// half of the screen places the on-screen joystick; a pointer keeps the receiver of its press
// until it is released, so a stick drag over a button never clicks it. Keys go to the input
// system; WASD and the arrows also drive the stick; Return and Space click the shown default
// button (and then do nothing else); Escape clicks the shown cancel button, or without one
// pauses and resumes. While paused only the UI takes presses.
class InputRouter {
  public:
    static constexpr int64_t kMouse = InputEvent::kMouse;

    explicit InputRouter(Runtime& rt) : rt_(rt) {}

    void handle(const InputEvent& event);
    // Once before each frame: the keys' stick.
    void beforeFrame();

    bool paused() const { return paused_; }
    void setPaused(bool paused);
    // Releases every held pointer (focus lost, game paused).
    void releaseAll();
    bool joystickHeld() const { return joystickPointer_.has_value(); }
    // A disconnected router drops every event: tests use it to show that nothing else
    // reaches the game.
    void setConnected(bool connected) { connected_ = connected; }

    // Told of every event the router takes, before it routes it (recordings).
    std::function<void(const InputEvent&)> observer;

  private:
    void pointerDown(int64_t pointer, Vec2 pixel);
    void pointerMove(int64_t pointer, Vec2 pixel);
    void pointerUp(int64_t pointer, Vec2 pixel);
    void keyDown(Key key, bool repeat);
    void keyUp(Key key);
    OnScreenJoystick* joystick() const;
    Vec2 toUi(Vec2 pixel) const;

    Runtime& rt_;
    KeyboardStick keyboardStick_;
    std::optional<int64_t> joystickPointer_;
    std::optional<int64_t> uiPointer_;
    Vec2 uiLast_{0, 0};
    bool paused_ = false;
    bool connected_ = true;
    // Keys whose press clicked a button: their release is not the game's either.
    std::array<bool, static_cast<size_t>(Key::Count)> submitted_{};
};

}  // namespace engine
