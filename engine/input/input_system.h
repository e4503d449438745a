#pragma once
#include <array>
#include <cstdint>

#include "engine/core/runtime.h"

namespace engine {

enum class Key : uint8_t { Space, C, W, A, S, D, Up, Down, Left, Right, Escape, Return, F5, Count };

// Keyboard state fed by the window (or by autoplay headless). Presses and releases are
// collected between physics steps, so a step can ask what happened "during this step"
// even when frames and steps do not line up.
class InputSystem : public System {
  public:
    explicit InputSystem(Runtime& rt);

    // Event side (window, autoplay, replays).
    void keyDown(Key k);
    void keyUp(Key k);

    bool isHeld(Key k) const { return held_[index(k)]; }
    // Pressed or released since the previous physics step began.
    bool pressedThisStep(Key k) const { return stepPressed_[index(k)]; }
    bool releasedThisStep(Key k) const { return stepReleased_[index(k)]; }
    // Pressed or released since the previous frame began.
    bool pressedThisFrame(Key k) const { return framePressed_[index(k)]; }

  private:
    static size_t index(Key k) { return static_cast<size_t>(k); }
    using Flags = std::array<bool, static_cast<size_t>(Key::Count)>;
    void beginStep();
    void beginFrame();

    Flags held_{}, pendingPressed_{}, pendingReleased_{}, stepPressed_{}, stepReleased_{};
    Flags framePending_{}, framePressed_{};
};

}  // namespace engine
