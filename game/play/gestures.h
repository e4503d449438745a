#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/window/input_event.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace play {

// What a person's finger (or mouse) does to mean what autoplay means: hold the on-screen
// stick at a deflection, let it go, tap a button. The result is pointer events for the
// input router, so autoplay reaches the game only the way a player does.
class Gestures {
  public:
    explicit Gestures(int64_t pointer = engine::InputEvent::kMouse) : pointer_(pointer) {}

    // Events that bring the stick to `axes` (each in [-1, 1], stick up is +y): a press on
    // the lower half of the screen where a thumb rests, then a drag; none when it is there.
    void steer(engine::Runtime& rt, engine::Vec2 axes, std::vector<engine::InputEvent>& out);
    // Lifts the finger off the stick, if it is on it.
    void letGo(std::vector<engine::InputEvent>& out);
    bool holding() const { return held_; }
    int64_t pointer() const { return pointer_; }

    // A press and release at the middle of the object's rectangle on screen; false when it
    // has none.
    bool tap(engine::Runtime& rt, const engine::SceneObject& target,
             std::vector<engine::InputEvent>& out) const;
    // Where the thumb rests to place the stick, in screen pixels from the top-left.
    static engine::Vec2 StickHome(engine::Runtime& rt);

  private:
    int64_t pointer_;
    bool held_ = false;
    engine::Vec2 at_{0, 0};
};

}  // namespace play
