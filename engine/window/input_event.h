#pragma once
#include <cstdint>

#include "engine/core/math.h"
#include "engine/input/input_system.h"

namespace engine {

// One thing a person did, as the input router takes it: a pointer (the mouse or a finger)
// pressed, moved or released at a place in screen pixels from the top-left corner, or a key
// pressed or released. The window makes these from SDL's events; autoplay, replays and tests
// make them directly.
struct InputEvent {
    enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    static constexpr int64_t kMouse = -1;

    Type type = Type::PointerMove;
    int64_t pointer = kMouse;  // the mouse, or a finger's id
    Vec2 pixel{0, 0};
    Key key = Key::Count;
    bool repeat = false;  // a key held down long enough for the platform to repeat it

    static InputEvent pointerDown(int64_t id, Vec2 at) { return {Type::PointerDown, id, at}; }
    static InputEvent pointerMove(int64_t id, Vec2 at) { return {Type::PointerMove, id, at}; }
    static InputEvent pointerUp(int64_t id, Vec2 at) { return {Type::PointerUp, id, at}; }
    static InputEvent keyDown(Key k) { return {Type::KeyDown, kMouse, {0, 0}, k}; }
    static InputEvent keyUp(Key k) { return {Type::KeyUp, kMouse, {0, 0}, k}; }

    bool isPointer() const {
        return type == Type::PointerDown || type == Type::PointerMove || type == Type::PointerUp;
    }
    bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
