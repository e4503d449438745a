// Game seconds simulated per wall second (the rates are over real time, not processor time),
// headless: every shipped level played by its solution, and a shipped level with ten
// characters in which the hunters chase the player.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/assets/parsed_documents.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/jobs/frame_jobs.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_layer_cache.h"
#include "game/character/player_body.h"
#include "game/play/game_session.h"
#include "game/play/gestures.h"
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
BENCHMARK(ShippedLevel)->DenseRange(0, 12)->Unit(benchmark::kMillisecond)->UseRealTime();

// A shipped level's start: the main scene loaded and the level built, its navigation baked,
// up to the first frame; as the process's first start of it (`again` 0: nothing kept from
// earlier loads) and as a start it has made before (1: a retry, the level played again, the
// next session). The settings and analytics files are made once, as a player's are, and
// the session's settings file is opened outside the timing.
void ShippedLevelStart(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    const int level = static_cast<int>(state.range(0));
    const bool again = state.range(1) != 0;
    play::ScratchFiles files;
    play::SessionSettings settings;
    settings.settingsFile = files.settings;
    settings.analyticsFile = files.analytics;
    settings.startLevel = level;
    for (auto _ : state) {
        state.PauseTiming();
        if (!again) {
            engine::NavLayerCache::clear();
            engine::ParsedDocuments::clear();
        }
        auto session = std::make_unique<play::GameSession>(settings);
        state.ResumeTiming();
        if (!session->start()) state.SkipWithError("the game did not start");
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ShippedLevelStart)
    ->ArgNames({"level", "again"})
    ->ArgsProduct({{0, 4, 5, 7, 12}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The shipped level "Hunters" with seven more hunters beside its two: the player runs a
// circle, and the seven, standing near its centre, see it and run after it; being slower,
// they cut inside and never quite reach it (a hunter that does loses the level, which is
// retried with its hunters placed again). The whole game runs as in play: level flow, user
// interface, camera, characters, navigation and physics.
constexpr int kHuntersLevel = 10;
constexpr int kHunters = 9;
constexpr float kTurnRate = 0.9f;  // of the stick, radians per second
constexpr int kLap = static_cast<int>(6.2832f / kTurnRate / play::kFrameTime);
constexpr const char* kPlay = "StartPanel/PlayButton";
constexpr const char* kRetry = "LosePanel/RetryButton";
constexpr const char* kNext = "WinPanel/NextButton";
constexpr int kTapAfter = 3;  // frames a button is on screen before it is tapped
constexpr int kTapEvery = 30;

engine::Transform* LevelRoot(engine::Runtime& rt) {
    engine::SceneObject* born = rt.find("BornPlace");
    return born ? born->transform().parent() : nullptr;
}

class HuntersLevel {
  public:
    explicit HuntersLevel(play::GameSession& session)
        : session_(session),
          hunter_(session.rt.system<engine::Assets>().loadTemplate("templates/hunter.json")) {}

    // One frame: buttons pressed as a player would, the stick turned, hunters added to a
    // level built afresh once the circle's centre is known.
    void frame() {
        play::FrameInput input;
        const char* button = nullptr;
        for (const char* b : {kPlay, kRetry, kNext}) {
            if (session_.shown(b)) button = b;
        }
        shownFor_ = button && button == lastButton_ ? shownFor_ + 1 : 0;
        if (button && button != lastButton_ && button == kRetry) ++losses;
        lastButton_ = button;
        if (button) {
            // Tapped once laid out and drawn, and again now and then, as a person would.
            gestures_.letGo(input.events);
            if (shownFor_ % kTapEvery == kTapAfter)
                gestures_.tap(session_.rt, *session_.ui(button), input.events);
        }
        engine::Transform* root = LevelRoot(session_.rt);
        bool populatedNow = false;
        if (PlayerBody* p = session_.steered(); p && centreKnown_ && root && root != populated_) {
            populatedNow = true;
            for (int i = 0; i < kHunters - 2; ++i) {
                const float a = 6.2832f * static_cast<float>(i) / (kHunters - 2);
                const engine::Vec3 at = centre_ + engine::Vec3(std::cos(a), 0, std::sin(a));
                hunter_->instantiate(session_.rt, at, engine::identityQuat(), root);
            }
            populated_ = root;
            // Each attempt runs the same circle from the spawn place.
            frame_ = 0;
        }
        const float t = static_cast<float>(frame_++) * play::kFrameTime;
        if (!button) {
            gestures_.steer(session_.rt, {std::cos(t * kTurnRate), std::sin(t * kTurnRate)},
                            input.events);
        }
        session_.frame(input);
        if (PlayerBody* p = session_.steered(); p && !centreKnown_) {
            // The centre of the circle: the mean of one lap.
            sum_ += p->transform().position();
            if (++samples_ == kLap) {
                centre_ = sum_ / static_cast<float>(samples_);
                centre_.y = 0.05f;
                centreKnown_ = true;
            }
        }
        // The hunters are looked up again only when the level was built afresh or populated;
        // a search every frame would be the benchmark's own work, not the game's.
        const bool gone = std::any_of(agents_.begin(), agents_.end(),
                                      [](const engine::Handle<engine::NavAgent>& a) { return !a; });
        if (gone || populatedNow || static_cast<int>(agents_.size()) != kHunters) {
            agents_.clear();
            for (engine::NavAgent* a : session_.rt.findAll<engine::NavAgent>())
                agents_.emplace_back(a);
        }
        if (static_cast<int>(agents_.size()) == kHunters) {
            ++levelFrames;
            for (const auto& a : agents_) moving += glm::length(a->velocity()) > 0.3f;
        }
    }
    bool ready() const { return populated_ != nullptr; }
    void resetCounts() { losses = levelFrames = moving = 0; }

    long losses = 0, levelFrames = 0, moving = 0;

  private:
    play::GameSession& session_;
    std::shared_ptr<const engine::ObjectTemplate> hunter_;
    engine::Transform* populated_ = nullptr;
    engine::Vec3 sum_{0}, centre_{0};
    int samples_ = 0, frame_ = 0, shownFor_ = 0;
    const char* lastButton_ = nullptr;
    play::Gestures gestures_;
    bool centreKnown_ = false;
    std::vector<engine::Handle<engine::NavAgent>> agents_;
};

// The frame's workers are the process-wide pool unless `workers` says how many (0: all on the
// frame's thread).
void PlayTenCharacters(benchmark::State& state, int workers) {
    engine::ScopedLogCapture quiet;
    play::ScratchFiles files;
    play::SessionSettings settings;
    settings.settingsFile = files.settings;
    settings.analyticsFile = files.analytics;
    settings.startLevel = kHuntersLevel;
    play::GameSession session(settings);
    if (workers >= 0)
        session.rt.system<engine::FrameJobs>().setWorkerCount(static_cast<unsigned>(workers));
    if (!session.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    HuntersLevel level(session);
    // Into the level, one lap to find the circle, and the hunters under way.
    for (int i = 0; i < 3 * kLap && !level.ready(); ++i) level.frame();
    for (int i = 0; i < 100; ++i) level.frame();
    level.resetCounts();
    for (auto _ : state) level.frame();
    if (level.levelFrames == 0) {
        state.SkipWithError("the level never had its ten characters");
        return;
    }
    const auto iterations = static_cast<double>(state.iterations());
    const auto inLevel = static_cast<double>(level.levelFrames);
    state.counters["share_in_level"] = inLevel / iterations;
    state.counters["moving_hunters"] = static_cast<double>(level.moving) / inLevel;
    state.counters["losses"] = static_cast<double>(level.losses);
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(iterations * play::kFrameTime, benchmark::Counter::kIsRate);
}
void TenCharacters(benchmark::State& state) {
    PlayTenCharacters(state, -1);
}
void TenCharactersWorkers(benchmark::State& state) {
    PlayTenCharacters(state, static_cast<int>(state.range(0)));
}
BENCHMARK(TenCharacters)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(3000);
// One core against several, side by side.
BENCHMARK(TenCharactersWorkers)
    ->ArgName("workers")
    ->Arg(0)
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(3000);

}  // namespace
