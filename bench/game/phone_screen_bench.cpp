// The first level drawn at a phone's screen size (390 x 844 at two pixels per point, the
// size the browser test uses), so the desktop build's frame can be set beside the web build's.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "game/play/game_session.h"
#include "game/play/verification.h"
#include "support/hidden_window.h"

namespace {

// One frame of the first level in play, the player standing: the runtime frame (drawn
// through OpenGL) and presenting it.
void FirstLevelOnPhoneScreen(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    play::ScratchFiles files;
    play::SessionSettings settings;
    settings.settingsFile = files.settings;
    settings.analyticsFile = files.analytics;
    settings.startLevel = 0;
    play::GameSession session(settings);
    auto window = bench::openHiddenWindow(session.rt, state, {780, 1688});
    if (!window) return;
    session.start();
    if (!session.tap("StartPanel/PlayButton")) {
        state.SkipWithError("the play button did not show");
        return;
    }
    // The level settles (the player lands at its spawn place) before the timing starts.
    for (int i = 0; i < 50; ++i) session.frame({});
    for (auto _ : state) {
        session.frame({});
        window->present();
    }
}
BENCHMARK(FirstLevelOnPhoneScreen)->Unit(benchmark::kMillisecond);

}  // namespace
