// The in-play screen of a shipped level (level name, goal line, restart, pause and jump
// buttons) on the phone-shaped screen the game opens with: the UI's share of a frame that
// draws, apart from the scene and from any drawing backend.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/render/overlay/batch_2d.h"
#include "engine/render/overlay/ui_overlay.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_layout.h"
#include "game/play/game_session.h"
#include "game/play/verification.h"

namespace {

constexpr int kLevel = 6;

struct HudInPlay {
    play::ScratchFiles files;
    std::unique_ptr<play::GameSession> session;

    explicit HudInPlay(benchmark::State& state) {
        play::SessionSettings settings;
        settings.settingsFile = files.settings;
        settings.analyticsFile = files.analytics;
        settings.startLevel = kLevel;
        session = std::make_unique<play::GameSession>(settings);
        if (!session->start() || !session->tap("StartPanel/PlayButton")) {
            state.SkipWithError("the level did not start");
            session.reset();
            return;
        }
        for (int i = 0; i < 50; ++i) session->frame({});
    }
};

// Everything the UI hands to a drawing backend in a frame: the canvases laid out and walked
// in drawing order, texts laid into their boxes, quads batched.
void HudDrawList(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    HudInPlay hud(state);
    if (!hud.session) return;
    engine::Runtime& rt = hud.session->rt;
    engine::Batch2D batch;
    const glm::ivec2 screen(rt.screen().width, rt.screen().height);
    for (auto _ : state) {
        batch.clear();
        engine::drawUi(rt, batch, screen, rt.system<engine::RenderSystem>().textures());
        benchmark::DoNotOptimize(batch.vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(batch.vertices().size());
}
BENCHMARK(HudDrawList)->Unit(benchmark::kMicrosecond);

// One layout pass over every canvas, as the frame makes twice (before input and before
// drawing), headless or not.
void HudLayout(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    HudInPlay hud(state);
    if (!hud.session) return;
    auto& layout = hud.session->rt.system<engine::ui::CanvasLayout>();
    for (auto _ : state) layout.layoutAll();
}
BENCHMARK(HudLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
