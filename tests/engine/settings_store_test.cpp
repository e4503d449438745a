/*
 * Exercises a persistent key-value store on real SQLite files: typed round trips, batches, a
 * process that dies without closing, damaged files and the choice of the default path. The fixture
 * gives each test its own temporary folder, and small helpers read, write or break files there
 * without going through the store. Persistence is checked by ending one store's scope and opening
 * another on the same path, so the values read have come from disk. Log captures start before the
 * store they watch, because opening is when a bad file or an unusable folder must report its
 * single error.
 */
#include "engine/core/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/app_identity.h"
#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stream buffer iterators skip no whitespace, and binary mode translates nothing, so results can
// be compared byte for byte. A file that cannot be opened reads as an empty string.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream dies at the end of the statement, so the bytes are flushed and the file is
// closed before a store opens it. Old content is dropped; the folder must already exist.
void writeBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// Runs SQL on a file with a separate connection, to build foreign or damaged files.
void runSql(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only, and the calling test carries on.
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // SQLite allocates the message and leaves freeing it to the caller; after a success it is
    // null, which sqlite3_free accepts.
    sqlite3_free(err);
    sqlite3_close(db);
}

// Files next to the store whose names start with "<store name>.corrupt-".
std::vector<fs::path> asideFiles(const fs::path& store) {
    std::vector<fs::path> out;
    const std::string prefix = store.filename().string() + ".corrupt-";
    // The folder must exist, or the iterator throws. The prefix also matches the "-wal" and "-shm"
    // companions of a file set aside, so callers must expect those in the result.
    for (const auto& entry : fs::directory_iterator(store.parent_path())) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting puts a database before its own companions, since "x"
    // sorts before "x-wal", and callers rely on that when they take the front entry as the
    // database.
    std::sort(out.begin(), out.end());
    return out;
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterized tests have a slash in their name, as in "IsSetAside.../GarbageBytes". Left
        // in, it would add a folder level to the path.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        // The process id keeps test runs in parallel processes apart, and the test name separates
        // tests within one process. Clearing the folder first removes what an earlier run with the
        // same id may have left.
        root_ = fs::temp_directory_path() /
                ("settings_store_test-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(root_);
        // The store creates the missing folders itself.
        file_ = root_ / "user" / "data" / "settings.db";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
    fs::path file_;
};

TEST_F(SettingsStoreTest, RoundTripsEachTypeAndReadsDefaultsOtherwise) {
    {
        SettingsStore store(file_);
        EXPECT_EQ(store.path(), file_);
        EXPECT_TRUE(fs::exists(file_));

        // Missing keys read the given default, or zero and empty.
        EXPECT_EQ(store.getInt("levelIndex"), 0);
        EXPECT_EQ(store.getInt("levelIndex", 7), 7);
        EXPECT_EQ(store.getFloat("volume"), 0.0f);
        EXPECT_EQ(store.getFloat("volume", 0.5f), 0.5f);
        EXPECT_EQ(store.getString("name"), "");
        EXPECT_EQ(store.getString("name", "none"), "none");

        store.setInt("levelIndex", 3);
        store.setInt("min", std::numeric_limits<int>::min());
        // 0.1 has no exact binary form and denorm_min is the smallest positive float, so both
        // expose any loss on the way through the file. SQLite turns a NaN bound as a real into
        // NULL, so NaN needs handling of its own to come back.
        store.setFloat("volume", 0.1f);
        store.setFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.setString("name", "Ragdoll \xc3\xa9t\xc3\xa9");
        // The explicit length carries the zero byte; built from the bare literal, the view would
        // end after "a".
        store.setString("binary", std::string_view("a\0b", 3));
        store.setString("empty", "");

        // A getter of another type reads the default.
        EXPECT_EQ(store.getFloat("levelIndex", -1.0f), -1.0f);
        EXPECT_EQ(store.getString("levelIndex", "d"), "d");
        EXPECT_EQ(store.getInt("volume", -1), -1);
        EXPECT_EQ(store.getInt("name", -1), -1);

        // Setting another type replaces the value and its type.
        store.setString("cameraOnlyPlayer", "yes");
        // The key must hold one value, not one per type: after this call the string getter has to
        // fall back to "gone".
        store.setInt("cameraOnlyPlayer", 1);
        EXPECT_EQ(store.getInt("cameraOnlyPlayer"), 1);
        EXPECT_EQ(store.getString("cameraOnlyPlayer", "gone"), "gone");
        store.setInt("levelIndex", 4);
    }
    // Everything reads back the same from a fresh connection after a clean close.
    SettingsStore store(file_);
    EXPECT_EQ(store.getInt("levelIndex"), 4);
    EXPECT_EQ(store.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.getFloat("volume"), 0.1f);
    EXPECT_EQ(store.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    // NaN compares unequal even to itself, hence isnan. The default of 1 makes a missing key fail
    // here.
    EXPECT_TRUE(std::isnan(store.getFloat("nan", 1.0f)));
    EXPECT_EQ(store.getString("name"), "Ragdoll \xc3\xa9t\xc3\xa9");
    EXPECT_EQ(store.getString("binary"), std::string("a\0b", 3));
    // A stored empty string is not the same as a missing key: the key exists, and the getter
    // returns "" instead of the default.
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_EQ(store.getString("empty", "default"), "");
    EXPECT_EQ(store.getInt("cameraOnlyPlayer"), 1);
}

TEST_F(SettingsStoreTest, HasDeleteAndDeleteAll) {
    SettingsStore store(file_);
    EXPECT_FALSE(store.hasKey("Clearance"));
    store.setInt("Clearance", 1);
    store.setFloat("volume", 1.0f);
    store.setString("SaveID-7", "x");
    EXPECT_TRUE(store.hasKey("Clearance"));
    EXPECT_FALSE(store.hasKey("clearance"));  // keys are case-sensitive

    store.deleteKey("Clearance");
    // Deleting a key that was never set must do nothing and leave the others alone.
    store.deleteKey("never-set");
    EXPECT_FALSE(store.hasKey("Clearance"));
    EXPECT_EQ(store.getInt("Clearance", 5), 5);
    EXPECT_TRUE(store.hasKey("volume"));

    store.deleteAll();
    EXPECT_FALSE(store.hasKey("volume"));
    EXPECT_FALSE(store.hasKey("SaveID-7"));
    // Emptying the store must leave it usable, so a value set afterwards has to be stored as
    // usual.
    store.setInt("levelIndex", 2);
    EXPECT_EQ(store.getInt("levelIndex"), 2);
}

// Forks a child that sets three values and exits at once, then opens the same file in the parent.
// The path was fixed in SetUp before the fork, so both processes use the same one.
TEST_F(SettingsStoreTest, ValueSurvivesAProcessThatDiesRightAfterTheSet) {
    fs::create_directories(file_.parent_path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No destructor, no close, no checkpoint: the values must already be on disk.
        Log::setConsoleEnabled(false);
        SettingsStore store(file_);
        store.setInt("levelIndex", 12);
        store.setFloat("volume", 0.25f);
        store.setString("player", "it's \"me\"");
        // _exit skips destructors and exit handlers, so the store is never closed. Code 3 tells a
        // failed read in the child from a clean run, and the parent checks for 0.
        _exit(store.getInt("levelIndex") == 12 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The dead process never folded its log into the file: recovery has to replay it.
    EXPECT_GT(fs::file_size(fs::path(file_.string() + "-wal")), 0u);

    // Replaying the log is normal recovery, so opening must log nothing.
    ScopedLogCapture cap;
    SettingsStore store(file_);
    EXPECT_EQ(store.getInt("levelIndex"), 12);
    EXPECT_EQ(store.getFloat("volume"), 0.25f);
    EXPECT_EQ(store.getString("player"), "it's \"me\"");
    EXPECT_TRUE(cap->lines().empty());
}

// A batch's changes are read back at once but reach the file together, when the last
// (outermost) batch ends; another connection to the file sees none of them before.
TEST_F(SettingsStoreTest, ABatchWritesItsChangesTogetherWhenTheLastBatchEnds) {
    SettingsStore store(file_);
    store.setInt("old", 1);
    SettingsStore other(file_);
    // Gives levelIndex, Clearance, old and name as the second connection sees them, with -1 or "-"
    // for a missing key. "-1 -1 1 -" thus means that only old is in the file. The same connection
    // is asked throughout, so its getters must notice what the first one commits later.
    auto inFile = [&] {
        return std::to_string(other.getInt("levelIndex", -1)) + " " +
               std::to_string(other.getInt("Clearance", -1)) + " " +
               std::to_string(other.getInt("old", -1)) + " " + other.getString("name", "-");
    };
    {
        SettingsStore::Batch save(store);
        store.setInt("levelIndex", 5);
        store.setInt("Clearance", 1);
        store.deleteKey("old");
        {
            SettingsStore::Batch inner(store);
            store.setString("name", "Ada");
        }
        EXPECT_EQ(store.getInt("levelIndex"), 5);
        EXPECT_FALSE(store.hasKey("old"));
        EXPECT_EQ(store.getString("name"), "Ada");
        // The inner batch has ended but the outer one is still open, so not even the name set
        // inside the inner batch may have reached the file.
        EXPECT_EQ(inFile(), "-1 -1 1 -");
    }
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(inFile(), "5 1 -1 Ada");
    {
        SettingsStore::Batch save(store);
        // The order inside a batch counts: the deletion clears what was there before, and the
        // value set after it survives, giving "2 -1 -1 -".
        store.deleteAll();
        store.setInt("levelIndex", 2);
        EXPECT_EQ(inFile(), "5 1 -1 Ada");
    }
    EXPECT_EQ(inFile(), "2 -1 -1 -");
}

// Each text would change the statement if it were pasted into SQL: the key would end an insert and
// drop the table, the value would delete rows, and the key passed to deleteKey would match every
// row. Bound as data, they name or fill just one entry.
TEST_F(SettingsStoreTest, KeysAndValuesWithSqlTextAreStoredAsTheyAre) {
    const std::string evilKey = "x'); DROP TABLE kv; --";
    const std::string evilValue = "'; DELETE FROM kv WHERE '1'='1";
    {
        SettingsStore store(file_);
        store.setInt("levelIndex", 9);
        store.setInt(evilKey, 42);
        store.setString("\"quoted\" key", evilValue);
        EXPECT_EQ(store.getInt(evilKey), 42);
        EXPECT_TRUE(store.hasKey(evilKey));
        EXPECT_FALSE(store.hasKey("x"));
        store.deleteKey("x' OR '1'='1");
        EXPECT_EQ(store.getInt("levelIndex"), 9);
    }
    ScopedLogCapture cap;
    SettingsStore store(file_);
    EXPECT_TRUE(cap->lines().empty());  // the table is intact, nothing was set aside
    EXPECT_EQ(store.getInt(evilKey), 42);
    EXPECT_EQ(store.getString("\"quoted\" key"), evilValue);
    EXPECT_EQ(store.getInt("levelIndex"), 9);
    store.deleteKey(evilKey);
    EXPECT_FALSE(store.hasKey(evilKey));
    EXPECT_TRUE(store.hasKey("levelIndex"));
}

// One way to spoil a file and the error it must lead to. The name becomes part of the test name,
// so it must be unique and hold only letters, digits and underscores.
struct BadFileCase {
    const char* name;
    void (*make)(const fs::path& file);
    const char* reason;  // a fragment of the logged reason
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

// Fills several database pages, 400 values of 100 bytes being at least 40,000 bytes, so that
// cutting the file in half loses pages the database still refers to. The store is closed on
// return, which leaves the file free to be resized.
void makeStoreWithData(const fs::path& file) {
    SettingsStore store(file);
    for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(100, 'v'));
}

// The first three are not readable as whole databases. The last three are sound SQLite files that
// open without trouble, so the store has to inspect the table itself: one lacks it, one has no
// type column, and one has all three columns but no primary key.
const BadFileCase kBadFiles[] = {
    {"GarbageBytes",
     [](const fs::path& f) {
         std::string bytes;
         // A fixed sequence (0, 138, 25, ...) keeps runs repeatable. It starts with a zero byte,
         // so it cannot pass for the text that opens every SQLite file.
         for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
         writeBytes(f, bytes);
         // SQLite looks for a log under this name beside the database, so one left behind would
         // end up next to the fresh store. It has to move away with the bad file.
         writeBytes(f.string() + "-wal", "stale log");
     },
     "not a database"},
    {"TextFile", [](const fs::path& f) { writeBytes(f, "levelIndex=3\nClearance=1\n"); },
     "not a database"},
    {"TruncatedStore",
     [](const fs::path& f) {
         makeStoreWithData(f);
         fs::resize_file(f, fs::file_size(f) / 2);
     },
     "malformed"},
    {"ForeignDatabase",
     [](const fs::path& f) { runSql(f, "CREATE TABLE scores (who TEXT, points INTEGER)"); },
     "without the settings table"},
    {"SettingsTableOfAnotherShape",
     [](const fs::path& f) { runSql(f, "CREATE TABLE kv (key TEXT PRIMARY KEY, value)"); },
     "is not (key primary key, type, value)"},
    {"SettingsTableWithoutKey",
     [](const fs::path& f) { runSql(f, "CREATE TABLE kv (key TEXT, type TEXT, value)"); },
     "is not (key primary key, type, value)"},
};

class SettingsStoreBadFileTest : public SettingsStoreTest,
                                 public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SettingsStoreBadFileTest, IsSetAsideWithOneErrorAndReplacedByAnEmptyStore) {
    fs::create_directories(file_.parent_path());
    GetParam().make(file_);
    // Both files are read before any store opens them, as opening moves them away.
    const std::string original = readBytes(file_);
    const fs::path wal = file_.string() + "-wal";
    const std::optional<std::string> originalWal =
        fs::exists(wal) ? std::optional(readBytes(wal)) : std::nullopt;

    {
        ScopedLogCapture cap;
        SettingsStore store(file_);
        // ASSERT, because front() on an empty list is undefined.
        ASSERT_EQ(cap->lines().size(), 1u);
        const auto& line = cap->lines().front();
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find(file_.string()), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(GetParam().reason), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("kept it aside"), std::string::npos) << line.text;

        // Usable at once, and nothing of the old file shows through.
        EXPECT_FALSE(store.hasKey("key1"));
        store.setInt("levelIndex", 5);
        EXPECT_EQ(store.getInt("levelIndex"), 5);
    }

    // The bad file is kept byte for byte, its log beside it under the matching name.
    const auto aside = asideFiles(file_);
    ASSERT_FALSE(aside.empty());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing thousands of binary bytes.
    EXPECT_TRUE(readBytes(aside.front()) == original);
    const fs::path asideWal = aside.front().string() + "-wal";
    // Opening a WAL-mode file may leave an empty log; nothing may be added to it.
    EXPECT_EQ(fs::exists(asideWal) ? readBytes(asideWal) : "", originalWal.value_or(""));
    for (const auto& p : aside) {
        EXPECT_TRUE(p == aside.front() || p == asideWal || p == aside.front().string() + "-shm")
            << p;
    }

    // The fresh store is a sound file: it reopens quietly with the new value.
    ScopedLogCapture cap;
    SettingsStore again(file_);
    EXPECT_TRUE(cap->lines().empty());
    EXPECT_EQ(again.getInt("levelIndex"), 5);
}

INSTANTIATE_TEST_SUITE_P(, SettingsStoreBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Two files go bad in quick succession, so the name given to the second must not depend on enough
// time having passed, or it would replace the first. Exactly two matches also means that no log
// files were set aside.
TEST_F(SettingsStoreTest, SecondBadFileIsKeptAsideUnderItsOwnName) {
    fs::create_directories(file_.parent_path());
    ScopedLogCapture cap;
    writeBytes(file_, "first bad file, definitely not sqlite");
    { SettingsStore store(file_); }
    writeBytes(file_, "second bad file, definitely not sqlite");
    { SettingsStore store(file_); }
    EXPECT_EQ(cap->count("kept it aside"), 2);
    const auto aside = asideFiles(file_);
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(readBytes(aside[0]), readBytes(aside[1]));
}

// A file in the folder's place blocks the store even when the tests run as root, which removed
// permissions would not. It must also be left untouched, as the last check shows.
TEST_F(SettingsStoreTest, UnusableFolderFallsBackToMemoryWithOneError) {
    // A plain file where the folder should be: the store cannot live there.
    fs::create_directories(root_);
    writeBytes(root_ / "user", "in the way");
    ScopedLogCapture cap;
    SettingsStore store(file_);
    ASSERT_EQ(cap->lines().size(), 1u);
    EXPECT_NE(cap->lines()[0].text.find(file_.string()), std::string::npos);
    EXPECT_NE(cap->lines()[0].text.find("kept in memory"), std::string::npos);
    store.setInt("levelIndex", 2);
    EXPECT_EQ(store.getInt("levelIndex"), 2);
    EXPECT_EQ(readBytes(root_ / "user"), "in the way");
}

// Sets a variable, or unsets it for a null value, and puts the earlier state back at scope end.
// Only the name's pointer is kept, so the name must outlive the object; string literals do.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied because setenv may overwrite the text getenv points to. The optional keeps a
        // variable that was unset apart from one set to an empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsStoreDefaultPath, PrefersTheAppsOverrideThenXdgThenHome) {
    // The folder and the variable are the app's, never the engine's own choice.
    const AppIdentity saved = appIdentity();
    setAppIdentity({"Some Game", "some-game", "SOMEGAME"});
    // Null means the variable is unset. An empty value counts as unset too, and a relative XDG
    // folder is ignored, so "relative/xdg" falls through to the home folder.
    struct Case {
        const char* file;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/t/settings.db", "/xdg", "/home/u", "/tmp/t/settings.db"},
        {nullptr, "/xdg", "/home/u", "/xdg/some-game/settings.db"},
        {"", "/xdg", "/home/u", "/xdg/some-game/settings.db"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/some-game/settings.db"},
        {nullptr, "", "/home/u", "/home/u/.local/share/some-game/settings.db"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/some-game/settings.db"},
    };
    for (const Case& c : cases) {
        ScopedEnv file("SOMEGAME_SETTINGS_FILE", c.file);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // EXPECT does not leave the test on a failure, so the saved identity, shared by the whole
        // process, is still restored below.
        EXPECT_EQ(SettingsStore::defaultPath(), fs::path(c.expected))
            << (c.file ? c.file : "-") << " " << (c.xdg ? c.xdg : "-");
    }
    setAppIdentity(saved);
}

}  // namespace
}  // namespace engine
