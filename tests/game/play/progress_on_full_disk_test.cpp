// The game played with its settings file on a disk that fills up during play: wins still move
// the player on, the file keeps the last progress it could take, and the rest is saved once
// there is room again.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "game/play/game_session.h"
#include "game/play/level_runs.h"

using namespace play;

namespace {

namespace fs = std::filesystem;

int storedLevel(const fs::path& file) {
    engine::SettingsStore store(file);
    return store.getInt("levelIndex", -1);
}

TEST(ProgressOnAFullDisk, WinsMoveOnAndAreSavedWhenSpaceReturns) {
    if (geteuid() != 0) GTEST_SKIP() << "a full disk needs a tmpfs mount, which needs root";
    const fs::path dir = fs::temp_directory_path() / ("progress_full-" + std::to_string(getpid()));
    fs::create_directories(dir);
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k") != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "could not mount a tmpfs: " << std::strerror(errno);
    }
    const fs::path settings = dir / "settings.db";
    const fs::path filler = dir / "filler";
    {
        engine::ScopedLogCapture log;
        SessionSettings s;
        s.settingsFile = settings;
        s.analyticsFile = fs::temp_directory_path() /
                          ("progress_full-" + std::to_string(getpid()) + "-analytics.db");
        s.startLevel = 0;
        GameSession session(s);
        ASSERT_TRUE(session.start());
        {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4096, 'x');
            while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            }
        }
        // Something large first, so that the disk is full for the settings file as well.
        session.rt.settings().setString("padding", std::string(64 * 1024, 'p'));

        RunOptions run;
        run.levelsToWin = 3;
        run.story = false;
        const std::vector<AttemptResult> results = PlayLevels(session, run);
        ASSERT_EQ(results.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(results[static_cast<size_t>(i)].level, i);
            EXPECT_TRUE(results[static_cast<size_t>(i)].won);
        }
        EXPECT_EQ(session.rt.settings().getInt("levelIndex"), 3);
        EXPECT_EQ(storedLevel(settings), 0) << "the file keeps the last progress it took";
        bool said = false;
        for (const auto& line : log->lines()) {
            said = said || (line.level == engine::LogLevel::Error &&
                            line.text.find(settings.string()) != std::string::npos &&
                            line.text.find("kept in memory") != std::string::npos);
        }
        EXPECT_TRUE(said);
        fs::remove(filler);
        fs::remove(s.analyticsFile);
    }
    // The session closed with room on the disk again: what it kept is in the file.
    EXPECT_EQ(storedLevel(settings), 3);
    umount(dir.c_str());
    fs::remove_all(dir);
}

}  // namespace
