/*
 * Plays many levels in a single session and counts what is alive whenever the level list starts
 * over. Two callbacks given to PlayLevels do the bookkeeping: one samples as an attempt begins,
 * the other records wins and the reason for a stop. They share the last level won and whether the
 * previous attempt was a win, which is how a new loop is recognised. CountsFlat then compares the
 * samples taken at the loop starts.
 */
#include "game/play/soak.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/graph/graph_event_bus.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/tween/tween_system.h"
#include "game/play/game_session.h"
#include "game/play/level_runs.h"
#include "game/play/verification.h"
#include "toolkit/flow/event_manager.h"

namespace play {
namespace {

constexpr size_t kErrorsKept = 20;

// Hundreds of levels would print thousands of story lines: only errors reach the console,
// and the first few are kept for the report (keeping them all would grow with the soak).
class ErrorsOnly : public engine::LogSink {
  public:
    // Exceptions count as errors here. Each one is printed, but once kErrorsKept lines are stored
    // the later ones are not kept.
    void write(engine::LogLevel level, std::string_view message) override {
        if (level != engine::LogLevel::Error && level != engine::LogLevel::Exception) return;
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        if (kept.size() < kErrorsKept) kept.emplace_back(message);
    }
    std::vector<std::string> kept;
};

// Silences the console for as long as the object lives and puts the error sink in its place.
// Copying is deleted because a copy's destructor would remove the sink and turn the console back
// on too early.
class QuietConsole {
  public:
    QuietConsole() : sink_(std::make_shared<ErrorsOnly>()) {
        engine::Log::setConsoleEnabled(false);
        engine::Log::addSink(sink_);
    }
    ~QuietConsole() {
        engine::Log::removeSink(sink_);
        engine::Log::setConsoleEnabled(true);
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;
    const std::vector<std::string>& errors() const { return sink_->kept; }

  private:
    std::shared_ptr<ErrorsOnly> sink_;
};

double mib(long kb) {
    return static_cast<double>(kb) / 1024.0;
}

}  // namespace

// Either figure stays zero when its source cannot be read, so a zero means unknown rather than no
// memory.
MemoryUse ProcessMemory() {
    MemoryUse m;
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) m.peakKb = usage.ru_maxrss;  // KiB on Linux
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        long size = 0, resident = 0;
        // The second field of statm counts resident pages. With 4096-byte pages the factor is 4,
        // so 1000 pages give 4000 KiB.
        if (std::fscanf(f, "%ld %ld", &size, &resident) == 2)
            m.residentKb = resident * (sysconf(_SC_PAGESIZE) / 1024);
        std::fclose(f);
    }
    // The kernel updates the high-water mark lazily; it can trail what is resident now.
    m.peakKb = std::max(m.peakKb, m.residentKb);
    return m;
}

SoakSample SampleOf(GameSession& session) {
    engine::Runtime& rt = session.rt;
    SoakSample s;
    s.memory = ProcessMemory();
    s.objects = rt.activeScene().liveObjectCount() + rt.persistentScene().liveObjectCount();
    // This count is static, not tied to this session's runtime, so handle targets living elsewhere
    // in the process are included.
    s.handles = engine::HandleTarget::liveCount();
    // A system that the runtime does not have leaves its count at zero.
    if (auto* tweens = rt.findSystem<engine::TweenSystem>()) s.tweens = tweens->liveCount();
    if (auto* routines = rt.findSystem<engine::RoutineScheduler>())
        s.routines = routines->runningCount();
    s.listeners = Tamsel::EventManager::StoredListenerCount();
    if (auto* bus = rt.findSystem<engine::graph::GraphEventBus>())
        s.listeners += bus->storedCount();
    return s;
}

std::string SoakLine(const SoakSample& s) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "loop %d after %d levels: resident %.1f MiB, peak %.1f MiB; %zu objects, "
                  "%zu handles, %zu tweens, %zu routines, %zu listeners",
                  s.loop, s.levelsWon, mib(s.memory.residentKb), mib(s.memory.peakKb), s.objects,
                  s.handles, s.tweens, s.routines, s.listeners);
    return line;
}

SoakReport Soak(const SoakOptions& options) {
    // Declared before the session and so destroyed after it: errors logged while the session is
    // torn down still reach the sink, though report.errors has been copied by then.
    QuietConsole quiet;
    SoakReport report;
    if (options.levels < 1) return report;
    const auto begun = std::chrono::steady_clock::now();

    // Also outlives the session, so the scratch files are removed after the session has gone.
    ScratchFiles files;
    SessionSettings settings;
    settings.settingsFile = files.settings;
    settings.analyticsFile = files.analytics;
    settings.seed = options.seed;
    settings.resetProgress = true;
    GameSession session(settings);
    if (!session.start()) {
        report.failure = "the game has no scene to start";
        report.errors = quiet.errors();
        return report;
    }

    // A loop begins when the level after a win stands no later in the list than the one won.
    int lastWon = -1;
    // Starting as if after a win, with no level won yet, makes the very first attempt open loop 1.
    bool afterWin = true;
    RunOptions run;
    run.levelsToWin = options.levels;
    run.story = false;
    // Ten minutes of game time per level is far beyond any solution.
    const long perLevel = static_cast<long>(600.0f / kFrameTime);
    // The product is taken as a long and capped at INT_MAX before it is narrowed, so a large level
    // count does not overflow the int.
    run.maxFrames = static_cast<int>(std::min<long>(perLevel * options.levels, INT_MAX));
    run.attemptBegins = [&](int level) {
        // With levels 0, 1 and 2, winning 0 and starting 1 returns here, while winning 2 and
        // starting 0 goes on to take a sample. In a list of one level, each win starts a new loop,
        // since the same index is not greater.
        if (!afterWin || (lastWon >= 0 && level > lastWon)) return;
        SoakSample s = SampleOf(session);
        s.levelsWon = report.levelsWon;
        s.loop = static_cast<int>(report.loopStarts.size()) + 1;
        report.loopStarts.push_back(s);
        if (options.loopBegins) options.loopBegins(s);
    };
    // afterWin and lastWon must be set here, before the next attemptBegins reads them.
    run.attemptEnded = [&](const AttemptResult& r) {
        afterWin = r.won;
        if (r.won) {
            ++report.levelsWon;
            lastWon = r.level;
            return;
        }
        report.failure = "level " + std::to_string(r.level) + " \"" + r.name + "\" " +
                         (r.ended ? "was lost" : "did not end") +
                         (r.failure.empty() ? std::string() : ": " + r.failure);
    };
    PlayLevels(session, run);

    // Sampled while the session is still alive, so it can be compared with the loop starts.
    report.end = SampleOf(session);
    report.end.levelsWon = report.levelsWon;
    report.end.loop = static_cast<int>(report.loopStarts.size());
    // Covers a run that ends short without a failed attempt having given a reason.
    if (report.failure.empty() && report.levelsWon < options.levels)
        report.failure = "the run stopped after " + std::to_string(report.levelsWon) + " levels";
    report.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    report.errors = quiet.errors();
    return report;
}

// The second loop is the baseline, as the first may still be filling things that stay. Object
// counts of 412, 430, 430 are flat, and 412, 430, 431 are not. Memory is not compared, and with
// fewer than three loops there is nothing to compare, so the result is true.
bool CountsFlat(const SoakReport& report) {
    const auto& loops = report.loopStarts;
    for (size_t i = 2; i < loops.size(); ++i) {
        const SoakSample& a = loops[1];
        const SoakSample& b = loops[i];
        if (a.objects != b.objects || a.handles != b.handles || a.tweens != b.tweens ||
            a.routines != b.routines || a.listeners != b.listeners)
            return false;
    }
    return true;
}

}  // namespace play
