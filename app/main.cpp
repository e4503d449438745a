// ./play: the game. With a display it opens the window; without one (or with --headless)
// it plays the levels by their solutions and prints how each went.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/web_app.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_system.h"
#include "engine/core/app_identity.h"
#include "engine/core/log.h"
#include "engine/window/game_loop.h"
#include "engine/window/window.h"
#include "game/flow/level_reload_key.h"
#include "game/play/file_check.h"
#include "game/play/game_session.h"
#include "game/play/input_recording.h"
#include "game/play/level_runs.h"
#include "game/play/scene_builders.h"
#include "game/play/screen_pictures.h"
#include "game/play/soak.h"
#include "game/play/solution.h"
#include "game/play/verification.h"
#include "game/play/window_play.h"

namespace {

// Runs that must not disturb the player's own progress keep it in scratch files.
void useScratch(play::SessionSettings& settings, const play::ScratchFiles& scratch) {
    settings.settingsFile = scratch.settings;
    settings.analyticsFile = scratch.analytics;
}

// The window an option needs, or none with the reason logged.
std::unique_ptr<engine::Window> windowFor(const char* option, play::GameSession& session) {
    std::string error;
    auto window = engine::Window::open(session.rt, {}, &error);
    if (!window) engine::Log::error(std::string(option) + " needs a window: " + error);
    return window;
}

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int verify(const app::Options& o) {
    int first = o.level.value_or(o.levelFrom.value_or(0));
    int last = o.level ? *o.level : o.levelTo.value_or(-1);
    std::vector<play::AttemptResult> rows = play::VerifyLevels(first, last, o.seed.value_or(1));
    std::fputs(play::VerificationTable(rows).c_str(), stdout);
    return play::AllWon(rows) ? 0 : 1;
}

void printEnd(const play::AttemptResult& r) {
    std::printf("level %d \"%s\": %s after %.2f game s (%d frames), player at %.4f %.4f %.4f\n",
                r.level, r.name.c_str(), r.won ? "won" : (r.ended ? "lost" : "not finished"),
                static_cast<double>(r.gameSeconds), r.frames,
                static_cast<double>(r.finalPosition.x), static_cast<double>(r.finalPosition.y),
                static_cast<double>(r.finalPosition.z));
}

int headless(const app::Options& o) {
    play::InputRecording replay;
    if (!o.replayFile.empty()) {
        std::string error;
        auto loaded = play::InputRecording::load(o.replayFile, error);
        if (!loaded) {
            engine::Log::error(error);
            return 2;
        }
        replay = std::move(*loaded);
    }
    const bool replaying = !o.replayFile.empty();

    play::SessionSettings settings;
    settings.seed = replaying ? replay.seed : o.seed.value_or(1);
    settings.resetProgress = o.resetProgress || replaying;
    if (replaying)
        settings.startLevel = replay.level;
    else if (o.level)
        settings.startLevel = *o.level;
    else if (o.levelFrom)
        settings.startLevel = *o.levelFrom;
    // A replay or a chosen level must not disturb the player's own progress.
    play::ScratchFiles scratch;
    if (replaying || settings.startLevel) {
        useScratch(settings, scratch);
    }
    play::GameSession session(settings);
    if (!session.start()) return 2;

    play::InputRecording record;
    record.seed = settings.seed;
    record.level = session.levelIndex();
    play::RunOptions run;
    run.lastLevel = o.level ? *o.level : o.levelTo.value_or(-1);
    run.maxFrames = o.frames;
    if (replaying) {
        run.replay = &replay;
        run.replayName = o.replayFile;
    }
    if (!o.recordFile.empty()) run.record = &record;
    run.attemptEnded = printEnd;
    std::vector<play::AttemptResult> results = play::PlayLevels(session, run);

    if (!o.recordFile.empty()) {
        std::string error;
        if (!record.save(o.recordFile, error)) {
            engine::Log::error(error);
            return 2;
        }
        std::printf("recorded %zu frames to %s\n", record.frames.size(), o.recordFile.c_str());
    }
    return play::AllWon(results) ? 0 : 1;
}

// Until the window closes; with --screenshot, a picture after --frames frames, then out (2
// when the picture could not be saved).
int runWindow(engine::GameLoop& loop, const app::Options& o) {
    if (o.screenshotFile.empty()) {
        loop.run();
        return 0;
    }
    for (int i = 0, n = o.frames.value_or(60); i < n && loop.runOnce(); ++i) {
    }
    loop.requestScreenshot(o.screenshotFile);
    for (int i = 0; i < 2 && loop.runOnce(); ++i) {
    }
    return loop.screenshotSaved().value_or(false) ? 0 : 2;
}

// The window's size asked for on the command line; phone-shaped otherwise.
void applySize(const app::Options& o, play::GameSession& session) {
    if (!o.width || !o.height) return;
    session.rt.screen().width = *o.width;
    session.rt.screen().height = *o.height;
}

int windowed(const app::Options& o) {
    play::SessionSettings settings;
    settings.seed = o.seed.value_or(1);
    settings.resetProgress = o.resetProgress;
    if (o.level)
        settings.startLevel = *o.level;
    else if (o.levelFrom)
        settings.startLevel = *o.levelFrom;
    // A chosen level must not disturb the player's own progress.
    play::ScratchFiles scratch;
    if (settings.startLevel) {
        useScratch(settings, scratch);
    }
    play::GameSession session(settings);
    applySize(o, session);
    std::string error;
    auto window = engine::Window::open(session.rt, {}, &error);
    if (!window) {
        engine::Log::warning("no window (" + error + "); playing headless");
        return headless(o);
    }
    // The speakers, when the machine has any; without them the game stays silent.
    session.rt.system<engine::AudioSystem>().openPlatformDevice();
    if (!session.start()) return 2;
    play::LevelReloadKey::Install(session.rt);
    engine::GameLoop loop(session.rt, *window);
    return runWindow(loop, o);
}

// The levels' solutions played in the window through the player's own input path (the stick
// drawn under the pointer as it steers), at real speed. With --screenshot, the picture after
// --frames frames, then out.
int demo(const app::Options& o) {
    play::SessionSettings settings;
    settings.seed = o.seed.value_or(1);
    settings.startLevel = o.level.value_or(o.levelFrom.value_or(0));
    // A demo must not disturb the player's own progress.
    play::ScratchFiles scratch;
    useScratch(settings, scratch);
    play::GameSession session(settings);
    applySize(o, session);
    auto window = windowFor("--demo", session);
    if (!window) return 2;
    session.rt.system<engine::AudioSystem>().openPlatformDevice();
    if (!session.start()) return 2;
    engine::GameLoop loop(session.rt, *window);
    loop.setFixedFrameTime(play::kFrameTime);
    session.rt.screen().vSyncCount = 0;
    session.rt.screen().targetFrameRate = static_cast<int>(1.0f / play::kFrameTime + 0.5f);

    play::RunOptions run;
    run.lastLevel = o.level ? *o.level : o.levelTo.value_or(-1);
    run.stopOnLoss = true;
    std::optional<play::Solution> solution;
    if (!o.solutionFile.empty()) {
        solution = play::LoadSolution(session.rt.system<engine::Assets>(), o.solutionFile);
        if (!solution) return 2;  // the loader has said why
        run.solution = &*solution;
    }
    run.attemptEnded = printEnd;
    auto through = play::ThroughWindow(*window, loop);
    int frames = 0;
    const int pictureAt = o.frames.value_or(150);
    run.deliver = [&](const play::FrameInput& input) {
        if (o.screenshotFile.empty()) return through(input);
        if (frames == pictureAt) loop.requestScreenshot(o.screenshotFile);
        return through(input) && frames++ <= pictureAt;
    };
    std::vector<play::AttemptResult> results = play::PlayLevels(session, run);
    if (!o.screenshotFile.empty()) return 0;
    return play::AllWon(results) ? 0 : 1;
}

// A picture of one of the game's screens, reached as a player reaches it, on scratch
// progress. The window is portrait unless --size says otherwise.
int screenPicture(const app::Options& o) {
    std::optional<play::Screen> screen = play::ScreenNamed(o.screen);
    if (!screen || o.screenshotFile.empty()) {
        engine::Log::error("--screen needs one of " + play::ScreenNames() +
                           " and --screenshot FILE");
        return 2;
    }
    play::SessionSettings settings;
    settings.seed = o.seed.value_or(1);
    settings.startLevel = o.level.value_or(0);
    play::ScratchFiles scratch;
    useScratch(settings, scratch);
    play::GameSession session(settings);
    applySize(o, session);
    auto window = windowFor("--screen", session);
    if (!window) return 2;
    std::string error;
    if (!session.start()) return 2;
    engine::GameLoop loop(session.rt, *window);
    loop.setFixedFrameTime(play::kFrameTime);
    if (!play::PictureOfScreen(session, *window, loop, *screen, o.screenshotFile, error)) {
        engine::Log::error("--screen " + o.screen + ": " + error);
        return 1;
    }
    return 0;
}

// Many levels in one process, then what is left alive: growth after the first loop of the
// level list is a leak.
int soak(const app::Options& o) {
    play::SoakOptions options;
    options.levels = *o.soak;
    options.seed = o.seed.value_or(1);
    options.loopBegins = [](const play::SoakSample& s) {
        std::printf("%s\n", play::SoakLine(s).c_str());
        std::fflush(stdout);
    };
    play::SoakReport report = play::Soak(options);
    const bool flat = play::CountsFlat(report);
    std::printf("end %s\n", play::SoakLine(report.end).c_str());
    const char* counts = report.loopStarts.size() < 3 ? "not compared (fewer than three loops)"
                         : flat                       ? "flat after the first loop"
                                                      : "GREW after the first loop";
    std::printf(
        "soak: %d of %d levels won in %.1f s, %zu loops begun; peak memory %.1f MiB; "
        "live counts %s\n",
        report.levelsWon, options.levels, report.wallSeconds, report.loopStarts.size(),
        static_cast<double>(report.end.memory.peakKb) / 1024.0, counts);
    if (!report.failure.empty()) std::printf("soak stopped: %s\n", report.failure.c_str());
    return report.failure.empty() && flat ? 0 : 1;
}

// The frame schedule of the game once its first level is built: who runs in which slot.
int printSchedule() {
    play::ScratchFiles scratch;
    play::SessionSettings settings;
    useScratch(settings, scratch);
    play::GameSession session(settings);
    if (!session.start()) return 2;
    session.rt.frame(play::kFrameTime);
    std::fputs(session.rt.scheduleText().c_str(), stdout);
    return 0;
}

int showcase(const app::Options& o) {
    const play::SceneBuilders::Builder* build = play::SceneBuilders::find(o.scene);
    if (!build) {
        std::string known;
        for (const std::string& n : play::SceneBuilders::names()) known += " " + n;
        engine::Log::error("no scene \"" + o.scene +
                           "\"; known:" + (known.empty() ? " none" : known));
        return 2;
    }
    play::SessionSettings settings;
    settings.seed = o.seed.value_or(1);
    play::GameSession session(settings);
    session.rt.setBuildList({{o.scene, "", [&](engine::Scene&) { (*build)(session.rt); }}});
    // Shown and steered in the window when there is a display (or a picture is asked for).
    std::unique_ptr<engine::Window> window;
    if (!o.headless && (haveDisplay() || !o.screenshotFile.empty())) {
        std::string error;
        window = engine::Window::open(session.rt, {}, &error);
        if (!window) engine::Log::warning("no window (" + error + "); running headless");
    }
    session.rt.loadSceneNow(0);
    if (!window) {
        session.rt.runFrames(o.frames.value_or(300), play::kFrameTime);
        return 0;
    }
    session.rt.system<engine::AudioSystem>().openPlatformDevice();
    engine::GameLoop loop(session.rt, *window);
    return runWindow(loop, o);
}

// Loads the files as the game would, without playing, and prints every error.
int check(const app::Options& o) {
    // Each error is printed once, below, not also by the log.
    engine::Log::setConsoleEnabled(false);
    int bad = 0;
    for (const play::FileCheck& c : play::CheckFiles(o.checkFiles)) {
        if (c.errors.empty()) {
            std::printf("%s: ok\n", c.file.c_str());
            continue;
        }
        ++bad;
        for (const std::string& e : c.errors) std::printf("%s\n", e.c_str());
    }
    std::printf("%zu file(s) checked, %d with errors\n", o.checkFiles.size(), bad);
    return bad == 0 ? 0 : 1;
}

}  // namespace

static int run(int argc, char** argv) {
    engine::setAppIdentity({"Ragdoll Puzzle", "ragdoll-puzzle", "RAGDOLL"});
    std::string error;
    auto options = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), app::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    if (options->printSchedule) return printSchedule();
    if (!options->checkFiles.empty()) return check(*options);
    if (options->level || options->levelTo) {
        // A level beyond the table would otherwise play the last level for ever.
        const int count = play::CountLevels();
        if (std::string wrong = app::levelRangeError(*options, count);
            count >= 0 && !wrong.empty()) {
            std::fprintf(stderr, "%s\n", wrong.c_str());
            return 2;
        }
    }
#ifdef __EMSCRIPTEN__
    return app::runInBrowser(*options);
#endif
    if (!options->scene.empty()) {
        if (!options->screenshotFile.empty() && !haveDisplay())
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return showcase(*options);
    }
    if (options->verify) return verify(*options);
    if (options->demo) {
        if (!haveDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return demo(*options);
    }
    if (options->soak) return soak(*options);
    if (!options->screen.empty()) {
        if (!haveDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return screenPicture(*options);
    }
    if (!options->screenshotFile.empty()) {
        // A picture needs drawing: without a display, SDL draws into an offscreen surface.
        if (!haveDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return windowed(*options);
    }
    if (options->headless || !haveDisplay() || !options->replayFile.empty())
        return headless(*options);
    return windowed(*options);
}

// Output that could not be written (a full disk, a closed pipe) is a failure like any other.
int main(int argc, char** argv) {
    const int code = run(argc, argv);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "ragdoll: could not write the output: %s\n", std::strerror(errno));
        return code != 0 ? code : 2;
    }
    return code;
}
