// Arbitrary bytes as an input recording: loading it never crashes or hangs, and what loads
// replays through the input router without harm.
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/window/input_router.h"
#include "fuzz/fuzz_file.h"
#include "game/play/input_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::setConsoleEnabled(false), true);
    (void)quiet;
    std::filesystem::path file = writeFuzzFile(data, size, "fuzz.input");
    std::string error;
    auto recording = play::InputRecording::load(file.string(), error);
    if (!recording) return 0;
    // The events of a loaded recording go the way a player's do, into an empty game.
    engine::Runtime rt;
    engine::InputRouter router(rt);
    size_t frames = 0;
    for (const play::FrameInput& f : recording->frames) {
        for (const engine::InputEvent& e : f.events) router.handle(e);
        router.beforeFrame();
        if (!router.paused()) rt.frame(0.02f);
        if (++frames >= 64) break;
    }
    return 0;
}
