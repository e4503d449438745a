#pragma once
#include <functional>

#include "game/play/input_recording.h"

namespace engine {
class GameLoop;
class Window;
}  // namespace engine

namespace play {

// How a run's input reaches a game in a window: each frame's events go into SDL's event
// queue as the platform would send them, then the window's loop runs one pass (it takes
// them from the queue, routes them, runs and draws the frame). False once the window closes.
std::function<bool(const FrameInput&)> ThroughWindow(engine::Window& window,
                                                     engine::GameLoop& loop);

}  // namespace play
