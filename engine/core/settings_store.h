#pragma once
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value settings store: one SQLite file per user, holding ints, floats and
// strings by key.
//
// Types: every key holds one value of one type; setting it with another type replaces both.
// A read through a getter of another type than the stored one returns the given default, as
// does a missing key (an int key read with getFloat gives the default, not the int).
//
// Durability: the file is in WAL mode with synchronous=FULL and every set is its own committed
// statement, so a value is on disk when the set call returns and survives a crash of the
// process (and of the machine) from then on.
//
// Bad files: a store file that cannot be read as our store (not a database, corrupt,
// truncated, or a database without our table) is reported with one error line, renamed aside
// to "<name>.corrupt-<UTC time>" together with its -wal and -shm files, and replaced by an
// empty store. If even that fails the store lives in memory for the session, so the game goes
// on without saving. No call throws; failed reads return the default, failed writes are logged.
//
// Use from one thread at a time (the engine's main thread).
class SettingsStore {
  public:
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // $PREFIX_SETTINGS_FILE if set, else settings.db in the user data folder (the prefix and
    // the folder are the app's).
    static std::filesystem::path defaultPath();

    int getInt(std::string_view key, int def = 0);
    float getFloat(std::string_view key, float def = 0);
    std::string getString(std::string_view key, std::string_view def = "");

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key);
    void deleteKey(std::string_view key);
    void deleteAll();

    const std::filesystem::path& path() const { return path_; }

  private:
    enum Stmt { StmtGet, StmtSet, StmtHas, StmtDelete, StmtDeleteAll, StmtCount };

    void open();
    bool openFile(std::string& reason, bool& badFile);
    void openInMemory();
    void close();
    // Binds the key as parameter 1; null when the store could not be opened at all.
    sqlite3_stmt* bind(Stmt which, std::string_view key);
    // Looks the key up and, when it holds a value of the given type, leaves the statement
    // on its row (value in column 1); the caller resets it.
    sqlite3_stmt* find(std::string_view key, std::string_view type);
    // Binds key and type of a set; the caller binds the value as parameter 3 and runs it.
    sqlite3_stmt* beginSet(std::string_view key, std::string_view type);
    // Steps the statement to its end, resets it, and logs a failure.
    void run(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
    void logFailure(std::string_view what, std::string_view key) const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmts_[StmtCount] = {};
};

}  // namespace engine
