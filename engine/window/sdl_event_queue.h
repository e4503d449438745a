#pragma once
#include "engine/window/input_event.h"

namespace engine {

class Window;

// Puts an input event into SDL's event queue as the platform would send it: the mouse as
// mouse button and motion events in window units, fingers as touch events in the window's
// 0..1 range, keys as key events. The window's loop takes them from the queue like any
// other, so what is pushed here goes the player's whole way in.
void pushSdlEvent(const Window& window, const InputEvent& event);

}  // namespace engine
