#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/window/window.h"

namespace bench {

// A hidden 1280 x 720 window drawn by whatever GL the machine has (Mesa's software renderer
// through SDL's offscreen driver here); null, with the benchmark skipped, when none opens.
inline std::unique_ptr<engine::Window> openHiddenWindow(engine::Runtime& rt,
                                                        benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    rt.screen().width = 1280;
    rt.screen().height = 720;
    engine::WindowOptions options;
    options.hidden = true;
    std::string error;
    auto window = engine::Window::open(rt, options, &error);
    if (!window) state.SkipWithError(("no OpenGL context: " + error).c_str());
    return window;
}

}  // namespace bench
