// The store on files and disks it may not fully use: a file it may not read, a read-only
// file, a read-only folder, a full disk. In each, a level won moves the player on and nothing
// the file held is lost.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Permissions do not bind root, so as root each case runs as "nobody" in a child process.
constexpr uid_t kNobody = 65534;

// The stored level index, read with a store of its own as the next start of the game would.
int storedLevel(const fs::path& file) {
    SettingsStore store(file);
    return store.getInt("levelIndex", -1);
}

bool anyLine(ScopedLogCapture& log, const std::string& a, const std::string& b) {
    for (const auto& line : log->lines()) {
        if (line.text.find(a) != std::string::npos && line.text.find(b) != std::string::npos)
            return true;
    }
    return false;
}

bool nothingSetAside(const fs::path& file) {
    for (const auto& e : fs::directory_iterator(file.parent_path())) {
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) return false;
    }
    return true;
}

struct AccessCase {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
    SettingsStore::Mode mode;
    int levelSeen;       // what the game reads at start
    const char* logged;  // what the log line about the file says
};

class SettingsStoreAccess : public ::testing::TestWithParam<AccessCase> {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("settings_store_access-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "settings.db";
        {
            SettingsStore store(file_);
            store.setInt("levelIndex", 3);
            store.setInt("Clearance", 1);
        }
        if (geteuid() == 0) {
            ASSERT_EQ(chown(dir_.c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(chown(file_.c_str(), kNobody, kNobody), 0);
        }
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all);
        fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
        fs::remove_all(dir_);
    }

    fs::path dir_, file_;
};

// Plays the case as an ordinary user would meet it; returns what went wrong, or nothing.
std::string playCase(const AccessCase& c, const fs::path& dir, const fs::path& file) {
    chmod(file.c_str(), c.fileMode);
    chmod(dir.c_str(), c.folderMode);
    std::string wrong;
    auto check = [&](bool ok, const std::string& what) {
        if (!ok) wrong += what + "; ";
    };
    {
        ScopedLogCapture log;
        SettingsStore store(file);
        check(store.mode() == c.mode, "opened in another mode");
        check(anyLine(log, file.string(), c.logged), std::string("no line saying ") + c.logged);
        const int level = store.getInt("levelIndex");
        check(level == c.levelSeen, "read level " + std::to_string(level));
        // A win: the level controller stores the next index and the scene reload reads it.
        store.setInt("levelIndex", level + 1);
        check(store.getInt("levelIndex") == level + 1, "the win did not move the player on");
        check(store.hasUnsavedChanges(), "claims to have saved");
    }
    // Nothing the file held is lost, and it was not set aside.
    chmod(dir.c_str(), 0700);
    chmod(file.c_str(), 0600);
    check(nothingSetAside(file), "the file was set aside");
    check(storedLevel(file) == 3, "the stored level changed");

    // Once the file can be written, the next change saves what was kept back.
    chmod(file.c_str(), c.fileMode);
    chmod(dir.c_str(), c.folderMode);
    {
        SettingsStore store(file);
        store.setInt("levelIndex", store.getInt("levelIndex") + 1);
        chmod(dir.c_str(), 0700);
        chmod(file.c_str(), 0600);
        store.setInt("ReviewGame", 1);
        check(!store.hasUnsavedChanges(), "still unsaved once writable");
    }
    check(storedLevel(file) == c.levelSeen + 1, "the kept change was not saved");
    return wrong;
}

TEST_P(SettingsStoreAccess, AWinStillMovesOnAndTheFileKeepsItsProgress) {
    const AccessCase& c = GetParam();
    if (geteuid() != 0) {
        std::string wrong = playCase(c, dir_, file_);
        EXPECT_EQ(wrong, "");
        return;
    }
    EXPECT_EXIT(
        {
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
            std::string wrong = playCase(c, dir_, file_);
            std::fprintf(stderr, "%s\n", wrong.c_str());
            _exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

const AccessCase kAccessCases[] = {
    {"MayNotRead", 0000, 0700, SettingsStore::Mode::Memory, 0, "may not be read"},
    {"ReadOnlyFile", 0400, 0700, SettingsStore::Mode::ReadOnly, 3, "read-only"},
    {"ReadOnlyFolder", 0600, 0500, SettingsStore::Mode::ReadOnly, 3, "read-only"},
};

INSTANTIATE_TEST_SUITE_P(, SettingsStoreAccess, ::testing::ValuesIn(kAccessCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A small file system of its own, filled up, then given room again.
TEST(SettingsStoreFullDisk, KeepsPlayingFromMemoryAndWritesWhenSpaceReturns) {
    if (geteuid() != 0) GTEST_SKIP() << "a full disk needs a tmpfs mount, which needs root";
    const fs::path dir =
        fs::temp_directory_path() / ("settings_store_full-" + std::to_string(getpid()));
    fs::create_directories(dir);
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k") != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "could not mount a tmpfs: " << std::strerror(errno);
    }
    const fs::path file = dir / "settings.db";
    const fs::path filler = dir / "filler";
    {
        SettingsStore store(file);
        store.setInt("levelIndex", 3);
        ScopedLogCapture log;
        // Fill every block that is left.
        {
            std::ofstream out(filler, std::ios::binary);
            std::string block(4096, 'x');
            while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            }
        }
        store.setString("bulk", std::string(64 * 1024, 'b'));
        EXPECT_TRUE(store.hasUnsavedChanges());
        store.setInt("levelIndex", 4);
        EXPECT_EQ(store.getInt("levelIndex"), 4);
        store.setInt("levelIndex", 5);
        EXPECT_EQ(store.getInt("levelIndex"), 5);
        int errors = 0;
        for (const auto& line : log->lines()) errors += line.level == LogLevel::Error;
        EXPECT_EQ(errors, 1) << "one error for the whole episode";
        EXPECT_TRUE(anyLine(log, file.string(), "kept in memory"));
        // The file still holds the last level saved.
        EXPECT_EQ(storedLevel(file), 3);

        fs::remove(filler);
        EXPECT_TRUE(store.flush());
    }
    EXPECT_EQ(storedLevel(file), 5);
    umount(dir.c_str());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
