/*
 * Checks levels by playing each in a session of its own, with scratch files for settings and
 * analytics, so no level inherits progress from the one before. The attempts become rows that can
 * be printed as a table or reduced to a single yes or no.
 */
#include "game/play/verification.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"
#include "game/play/game_session.h"

namespace play {

// The process id separates programs running at once, and the atomic counter separates objects
// within one program.
ScratchFiles::ScratchFiles() {
    static std::atomic<int> counter{0};
    std::string stem = (std::filesystem::temp_directory_path() / "ragdoll-").string() +
                       std::to_string(::getpid()) + "-" + std::to_string(++counter);
    settings = stem + "-settings.db";
    analytics = stem + "-analytics.db";
}

ScratchFiles::~ScratchFiles() {
    // The error_code overloads do not throw on filesystem errors, which matters in a destructor; a
    // file that was not created is no problem either.
    std::error_code ignored;
    std::filesystem::remove(settings, ignored);
    std::filesystem::remove(analytics, ignored);
}

std::vector<AttemptResult> VerifyLevels(int firstLevel, int lastLevel, uint32_t seed) {
    std::vector<AttemptResult> rows;
    int count = -1;
    // The level count is unknown until a session has started, so a negative count lets the first
    // pass through. With lastLevel at -1 and 7 levels, the loop then runs up to index 6.
    for (int level = firstLevel; count < 0 || level <= (lastLevel >= 0 ? lastLevel : count - 1);
         ++level) {
        // Declared before the session, so the files are removed after the session is destroyed.
        ScratchFiles files;
        SessionSettings settings;
        settings.settingsFile = files.settings;
        settings.analyticsFile = files.analytics;
        settings.seed = seed;
        settings.startLevel = level;
        GameSession session(settings);
        if (!session.start()) break;
        count = session.levelCount();
        // Stops a first or last level beyond the end of the list from producing a row.
        if (level >= count) break;
        RunOptions options;
        options.lastLevel = level;
        options.story = false;
        // A level that cannot be won within ten minutes of game time has failed.
        options.maxFrames = static_cast<int>(600 / kFrameTime);
        std::vector<AttemptResult> got = PlayLevels(session, options);
        // An empty result still gets a row, so the level shows as failed in the table and AllWon
        // sees it.
        if (got.empty()) {
            AttemptResult none;
            none.level = level;
            none.name = session.levelName(level);
            none.failure = "the level never started";
            got.push_back(none);
        }
        rows.push_back(got.front());
    }
    return rows;
}

int CountLevels() {
    ScratchFiles files;
    SessionSettings settings;
    settings.settingsFile = files.settings;
    settings.analyticsFile = files.analytics;
    engine::Log::setConsoleEnabled(false);
    // Stays at -1 when the session cannot start.
    int count = -1;
    {
        // The inner block destroys the session while the console is still off, so its teardown
        // stays quiet too.
        GameSession session(settings);
        if (session.start()) count = session.levelCount();
    }
    engine::Log::setConsoleEnabled(true);
    return count;
}

std::string VerificationTable(const std::vector<AttemptResult>& rows) {
    std::string out;
    char line[256];
    // These widths must match the row format below or the columns drift apart.
    std::snprintf(line, sizeof line, "%-5s %-16s %-6s %10s %8s %10s\n", "level", "name", "result",
                  "game s", "frames", "wall s");
    out += line;
    for (const AttemptResult& r : rows) {
        const char* result = r.won ? "won" : (r.ended ? "lost" : "failed");
        std::snprintf(line, sizeof line, "%-5d %-16s %-6s %10.2f %8d %10.3f\n", r.level,
                      r.name.c_str(), result, static_cast<double>(r.gameSeconds), r.frames,
                      r.wallSeconds);
        out += line;
        // The reason is appended outside the fixed buffer, so a long one is not cut.
        if (!r.won && !r.failure.empty()) out += "      " + r.failure + "\n";
    }
    return out;
}

bool AllWon(const std::vector<AttemptResult>& rows) {
    // No rows means nothing was verified, which does not count as a win.
    if (rows.empty()) return false;
    for (const AttemptResult& r : rows) {
        if (!r.won) return false;
    }
    return true;
}

}  // namespace play
