/*
 * Builds a callback that feeds a running window one recorded frame of input at a time.
 */
#include "game/play/window_play.h"

#include "engine/window/game_loop.h"
#include "engine/window/sdl_event_queue.h"

namespace play {

std::function<bool(const FrameInput&)> ThroughWindow(engine::Window& window,
                                                     engine::GameLoop& loop) {
    // Holds references, so the window and the loop must outlive the returned function.
    return [&window, &loop](const FrameInput& input) {
        for (const engine::InputEvent& e : input.events) engine::pushSdlEvent(window, e);
        return loop.runOnce();
    };
}

}  // namespace play
