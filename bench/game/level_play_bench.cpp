// Game seconds simulated per wall second, headless: every shipped level played by its
// solution, and a room of ten characters (a player walking circles among nine hunters).
#include <benchmark/benchmark.h>

#include <cmath>

#include "crowd_scene.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/on_screen_joystick.h"
#include "game/play/game_session.h"
#include "game/play/level_runs.h"
#include "game/play/verification.h"

namespace {

void ShippedLevel(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    const int level = static_cast<int>(state.range(0));
    double gameSeconds = 0;
    bool won = true;
    for (auto _ : state) {
        state.PauseTiming();
        play::ScratchFiles files;
        play::SessionSettings settings;
        settings.settingsFile = files.settings;
        settings.analyticsFile = files.analytics;
        settings.startLevel = level;
        auto session = std::make_unique<play::GameSession>(settings);
        session->start();
        state.ResumeTiming();
        play::RunOptions options;
        options.lastLevel = level;
        options.story = false;
        auto results = play::PlayLevels(*session, options);
        state.PauseTiming();
        for (const auto& r : results) {
            gameSeconds += r.gameSeconds;
            won = won && r.won;
        }
        if (results.empty()) won = false;
        session.reset();
        state.ResumeTiming();
    }
    if (!won) state.SkipWithError("the level's solution did not win it");
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(ShippedLevel)->DenseRange(0, 12)->Unit(benchmark::kMillisecond);

// Nine hunters out of sight around a player who walks a circle: characters, puppets,
// animation, navigation and the motor, without the level flow.
void TenCharacters(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    engine::Random::seed(3);
    engine::Runtime rt;
    bench::CrowdLayout layout;
    for (int i = 0; i < 9; ++i) {
        float a = static_cast<float>(i) * 0.698f;
        layout.hunters.push_back({14 * std::cos(a), 0.05f, 14 * std::sin(a)});
    }
    engine::OnScreenJoystick* stick = &bench::LoadCrowd(rt, layout);
    int frame = 0;
    for (auto _ : state) {
        float t = static_cast<float>(frame++) * play::kFrameTime;
        stick->setRawInput({std::cos(t * 0.8f), std::sin(t * 0.8f)});
        rt.frame(play::kFrameTime);
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * play::kFrameTime, benchmark::Counter::kIsRate);
}
BENCHMARK(TenCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace
