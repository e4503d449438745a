/*
 * Writes events through LocalAnalytics to a database file and then reads the file back with plain
 * SQLite, so the result does not depend on the class under test. One test has several processes
 * write to the same file at once, the other starts from a file that is not a database. Each writer
 * is closed by the end of its scope before the rows are counted.
 */
#include "engine/services/analytics.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The folder name holds the process id and the test name, so runs side by side do not share files.
class AnalyticsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("analytics_test-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "analytics.db";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Rows of the events table with that name, read as a person would with sqlite3.
    int rows(const std::string& name) {
        sqlite3* db = nullptr;
        // Stays -1 if the file cannot be opened or the query cannot be prepared, which keeps a
        // missing file or table apart from a count of 0. Opening read-only also means that the
        // check never creates the file.
        int n = -1;
        if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, "select count(*) from design_events where name = ?", -1, &stmt,
                               nullptr);
            sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            if (stmt && sqlite3_step(stmt) == SQLITE_ROW) n = sqlite3_column_int(stmt, 0);
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return n;
    }

    fs::path dir_, file_;
};

TEST_F(AnalyticsFileTest, SeveralGamesAtOnceLoseNoEvent) {
    constexpr int kGames = 4;
    constexpr int kLevels = 40;
    std::vector<pid_t> games;
    for (int g = 0; g < kGames; ++g) {
        // Real processes are needed, because threads would share one process and not test the
        // locking between games.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log::setConsoleEnabled(false);
            {
                // The scope ends the object before _exit, which runs no destructors.
                LocalAnalytics analytics(file_);
                analytics.initialize();
                for (int level = 0; level < kLevels; ++level)
                    analytics.designEvent("Level_Start", static_cast<float>(level));
            }
            // The child must not return into the test: it would run TearDown and delete the folder
            // under the other processes.
            _exit(0);
        }
        games.push_back(pid);
    }
    for (pid_t pid : games) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 4 games with 40 events each must leave 160 rows.
    EXPECT_EQ(rows("Level_Start"), kGames * kLevels);
}

TEST_F(AnalyticsFileTest, DamagedFileIsSetAsideAndReplaced) {
    const std::string junk = "this is not a database, just some text in its place\n";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the database is opened.
    std::ofstream(file_, std::ios::binary) << junk;
    ScopedLogCapture log;
    {
        LocalAnalytics analytics(file_);
        analytics.initialize();
        analytics.designEvent("Level_Start", 3);
    }
    ASSERT_EQ(log->lines().size(), 1u);
    EXPECT_EQ(log->lines()[0].level, LogLevel::Error);
    EXPECT_NE(log->lines()[0].text.find(file_.string()), std::string::npos);
    EXPECT_NE(log->lines()[0].text.find("kept it aside"), std::string::npos);
    EXPECT_EQ(rows("Level_Start"), 1);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
        if (e.path().filename().string().starts_with("analytics.db.corrupt-")) {
            ++aside;
            std::ifstream in(e.path(), std::ios::binary);
            // The file set aside must hold the old bytes unchanged.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
        }
    }
    EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace engine
