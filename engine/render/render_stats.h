#pragma once
#include <cstdint>

namespace engine {

// What a frame cost the backend. Every backend counts the same way, so headless tests and
// benchmarks see the numbers a window would.
struct RenderStats {
    int drawCalls = 0;  // all of the below
    int sceneDrawCalls = 0;
    int shadowDrawCalls = 0;
    int overlayDrawCalls = 0;
    int blitDrawCalls = 0;       // full-screen copies (custom passes, the final copy to the screen)
    int instancedDrawCalls = 0;  // scene calls that drew instance matrices
    int64_t triangles = 0;       // scene and shadow triangles, every instance counted
    int64_t instances = 0;       // copies drawn by instanced calls
    int cameras = 0;             // scene passes (one per camera drawn)
};

}  // namespace engine
