#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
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
// Durability: the file is in WAL mode with synchronous=FULL and every set commits its own
// transaction, so a value is on disk when the set call returns (unless the file cannot take
// it, below) and survives a crash of the process (and of the machine) from then on.
//
// Bad files: a store file that cannot be read as our store (not a database, corrupt,
// truncated, or a database without our table) is reported with one error line, renamed aside
// to "<name>.corrupt-<UTC time>" together with its -wal and -shm files, and replaced by an
// empty store. No call throws; failed reads return the default.
//
// Files it may not use are never set aside: a file this user may not read is kept as it is
// and the store starts empty in memory; a read-only file, or a file in a read-only folder, is
// opened read-only, so its values are still read. Either way, and when the disk is full, a
// value that cannot be written is kept in memory, read back from there, and written (with
// every other one kept so) at the next set, at flush() and when the store closes, once the
// file can take it. So the game always goes on from what it did last, and nothing it had
// stored is lost.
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

    // Writes the values kept in memory; true when none is left unsaved.
    bool flush();

    // The sets and deletes made while a batch lives are written together, in one
    // transaction, when the last batch ends: one save of several values costs one commit,
    // and a crash keeps all of them or none. Reads see them at once. Batches may nest.
    class Batch {
      public:
        explicit Batch(SettingsStore& store) : store_(store) { ++store_.batchDepth_; }
        ~Batch() {
            if (--store_.batchDepth_ == 0) store_.flush();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        SettingsStore& store_;
    };
    bool hasUnsavedChanges() const { return clearUnsaved_ || !unsaved_.empty(); }

    // Where the values live: the file, the file read-only, or memory only (the file, if any,
    // is left alone).
    enum class Mode { File, ReadOnly, Memory };
    Mode mode() const { return mode_; }

    const std::filesystem::path& path() const { return path_; }

  private:
    enum Stmt { StmtGet, StmtSet, StmtHas, StmtDelete, StmtDeleteAll, StmtCount };

    // A change not yet in the file: a value of a type, or (type empty) a deleted key.
    struct Unsaved {
        std::string_view type;
        int64_t integer = 0;
        double real = 0;  // NaN is stored as null
        std::string text;
    };

    // Opens the file as well as it can be (read-write, read-only or not at all); `quiet`
    // when retrying, so a lasting problem is reported once.
    void open(bool quiet);
    bool openFile(bool readOnly, std::string& reason, bool& badFile);
    void openInMemory();
    void close();
    // Why this process may not write the file or its folder; empty when it may.
    std::string writeProblem() const;
    void keep(std::string_view key, Unsaved value);
    bool writeUnsaved();
    // The change kept for the key, if any.
    const Unsaved* unsaved(std::string_view key) const;
    // Binds the key as parameter 1; null when the store could not be opened at all.
    sqlite3_stmt* bind(Stmt which, std::string_view key);
    // Looks the key up and, when it holds a value of the given type, leaves the statement
    // on its row (value in column 1); the caller resets it.
    sqlite3_stmt* find(std::string_view key, std::string_view type);
    // Binds key and type of a set; the caller binds the value as parameter 3 and runs it.
    sqlite3_stmt* beginSet(std::string_view key, std::string_view type);
    void logFailure(std::string_view what, std::string_view key) const;

    std::filesystem::path path_;
    Mode mode_ = Mode::Memory;
    std::map<std::string, Unsaved, std::less<>> unsaved_;
    bool clearUnsaved_ = false;  // a deleteAll not yet in the file
    bool unsavedReported_ = false;
    int batchDepth_ = 0;  // open batches; their changes wait in unsaved_
    std::string lastError_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmts_[StmtCount] = {};
};

}  // namespace engine
