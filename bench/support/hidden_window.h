#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/window/window.h"

namespace bench {

// A hidden window (1280 x 720 unless asked otherwise) drawn by whatever GL the machine has
// (Mesa's software renderer through SDL's offscreen driver here); null, with the benchmark
// skipped, when none opens.
inline std::unique_ptr<engine::Window> openHiddenWindow(engine::Runtime& rt,
                                                        benchmark::State& state,
                                                        glm::ivec2 size = {1280, 720}) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    rt.screen().width = size.x;
    rt.screen().height = size.y;
    engine::WindowOptions options;
    options.hidden = true;
    std::string error;
    auto window = engine::Window::open(rt, options, &error);
    if (!window) state.SkipWithError(("no OpenGL context: " + error).c_str());
    return window;
}

}  // namespace bench
