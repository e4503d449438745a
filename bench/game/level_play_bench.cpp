// Game seconds simulated per wall second, headless: every shipped level played by its
// solution, and a room of ten characters (a player walking circles among nine hunters).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/on_screen_joystick.h"
#include "game/character/character_rig.h"
#include "game/movement/easy_character_controller.h"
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
BENCHMARK(ShippedLevel)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// Nine hunters out of sight around a player who walks a circle: characters, puppets,
// animation, navigation and the motor, without the level flow.
void TenCharacters(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    engine::Random::seed(3);
    engine::Runtime rt;
    rt.system<engine::Assets>().setRoot(BENCH_ASSETS_DIR);
    CharacterRig::SetUpLayers(rt);
    rt.setBuildList({{"Crowd", "", [&rt](engine::Scene&) {
                          auto& assets = rt.system<engine::Assets>();
                          auto room = assets.templateFromText(
                              R"({"name": "Room", "components": [{"type": "LevelNavigation"}],
                                  "children": [{"name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [40, 1, 40]},
                                                "components": [{"type": "BoxCollider"}]}]})",
                              "crowd.json");
                          engine::SceneObject* r = room->instantiate(rt);
                          auto hunter = assets.loadTemplate("templates/hunter.json");
                          for (int i = 0; i < 9; ++i) {
                              float a = static_cast<float>(i) * 0.698f;
                              hunter->instantiate(rt, {14 * std::cos(a), 0.05f, 14 * std::sin(a)},
                                                  engine::identityQuat(), &r->transform());
                          }
                          engine::SceneObject* driver = rt.createObject("InputDriver");
                          auto* stick =
                              rt.createObject("Joystick")->addComponent<engine::OnScreenJoystick>();
                          driver->addComponent<EasyCharacterController>()->joystick = stick;
                          assets.loadTemplate("templates/player.json")
                              ->instantiate(rt, {0, 0.05f, -2}, engine::identityQuat());
                      }}});
    rt.loadSceneNow(0);
    engine::OnScreenJoystick* stick = rt.findFirst<engine::OnScreenJoystick>();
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
