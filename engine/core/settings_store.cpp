/*
 * Keeps typed key-value settings in an SQLite file and goes on working from memory when the file
 * cannot be used. A set or delete is first recorded in unsaved_ and then flushed in one
 * transaction, at once unless a batch is open. Reads look at those pending changes before the
 * database, so callers see their latest values even when saving fails. Opening picks one of three
 * modes: file, read-only or memory. In the last two, a flush tries to reopen the file before it
 * writes.
 */
#include "engine/core/settings_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/sqlite_file.h"
#include "engine/core/user_data.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite stores each value as it was bound, and null is
// allowed.
constexpr const char* kCreateTable =
    "CREATE TABLE kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value"
    ") WITHOUT ROWID";

// Indexed by SettingsStore::Stmt.
constexpr const char* kStatements[] = {
    "SELECT type, value FROM kv WHERE key = ?1",
    ("INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3)"
     " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"),
    "SELECT 1 FROM kv WHERE key = ?1",
    "DELETE FROM kv WHERE key = ?1",
    "DELETE FROM kv",
};

// These tags must match the CHECK list in kCreateTable, or inserts fail. An empty type is not
// stored; it marks a pending deletion.
constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

// The length is passed along, so the text needs no terminator. SQLITE_TRANSIENT makes SQLite take
// its own copy, so the view need not outlive the call. Indexes start at 1.
void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

SettingsStore::SettingsStore(fs::path file) : path_(std::move(file)) {
    open(false);
}

SettingsStore::~SettingsStore() {
    // A last chance for what a full disk or a locked file kept back.
    if (hasUnsavedChanges() && !flush()) {
        Log::error("Settings store " + quotedPath(path_) +
                   ": closing with changes that could not be saved");
    }
    close();
}

fs::path SettingsStore::defaultPath() {
    return userDataFile("settings.db", "SETTINGS_FILE");
}

// Returns an empty string when writing looks possible, otherwise the reason. A file that does not
// exist yet is no problem as long as its folder takes new files.
std::string SettingsStore::writeProblem() const {
    auto denied = [](const fs::path& p) -> std::string {
        if (::access(p.c_str(), W_OK) == 0) return {};
        return errno == EROFS ? "on a read-only file system" : std::strerror(errno);
    };
    std::error_code ec;
    const fs::path dir = path_.parent_path().empty() ? fs::path(".") : path_.parent_path();
    // SQLite keeps its log beside the file, so the folder must take new files too.
    if (std::string why = denied(dir); !why.empty()) return "its folder is read-only: " + why;
    if (!fs::exists(path_, ec)) return {};
    if (std::string why = denied(path_); !why.empty()) return "the file is read-only: " + why;
    return {};
}

// Tries the file for writing, then falls back step by step. A file that cannot be written is
// opened read-only, one with bad content is moved aside and replaced by an empty one, and anything
// else ends in memory. With quiet set, the error and read-only messages are held back, which suits
// the repeated tries from flush.
void SettingsStore::open(bool quiet) {
    const std::string name = quotedPath(path_);
    const std::string inMemory =
        "; settings are kept in memory and saved once the file can be written";
    auto report = [&](const std::string& line) {
        if (!quiet) Log::error(line);
    };
    // Set first, so that each early return below leaves the store in memory mode and a later flush
    // tries the file again.
    mode_ = Mode::Memory;
    std::error_code ec;
    if (const fs::path dir = path_.parent_path(); !dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) {
            report("Settings store " + name + ": could not create its folder (" + ec.message() +
                   ")" + inMemory);
            openInMemory();
            return;
        }
    }

    // A file this user may not read is someone's progress all the same: never set it aside.
    if (fs::exists(path_, ec) && ::access(path_.c_str(), R_OK) != 0) {
        report("Settings store " + name + " may not be read (" + std::strerror(errno) +
               "); it is left as it is" + inMemory);
        openInMemory();
        return;
    }

    std::string reason;
    bool badFile = false;
    if (std::string readOnly = writeProblem(); !readOnly.empty()) {
        if (openFile(true, reason, badFile)) {
            mode_ = Mode::ReadOnly;
            if (!quiet) {
                Log::warning("Settings store " + name + " is opened read-only (" + readOnly +
                             "); changes are kept in memory and saved once it can be written");
            }
            return;
        }
        // A failed openFile can leave a handle and prepared statements behind. They must go before
        // openInMemory overwrites db_.
        close();
        report("Settings store " + name + " could not be read (" + reason + ") and " + readOnly +
               "; it is left as it is" + inMemory);
        openInMemory();
        return;
    }

    if (openFile(false, reason, badFile)) {
        mode_ = Mode::File;
        return;
    }
    close();
    // Just a file with bad content may be moved aside. After other failures, such as a lock held
    // too long, the data may be good and the file stays in place.
    if (!badFile) {
        report("Settings store " + name + " could not be opened (" + reason + ")" + inMemory);
        openInMemory();
        return;
    }

    std::string moveReason;
    const fs::path aside = moveSqliteFileAside(path_, moveReason);
    if (aside.empty()) {
        report("Settings store " + name + " is unreadable (" + reason +
               ") and could not be moved aside (" + moveReason + ")" + inMemory);
        openInMemory();
        return;
    }
    // A separate string, so the report can still name the first failure.
    std::string freshReason;
    if (!openFile(false, freshReason, badFile)) {
        close();
        report("Settings store " + name + " was unreadable (" + reason + "), kept aside as " +
               quotedPath(aside) + ", but a fresh store could not be created (" + freshReason +
               ")" + inMemory);
        openInMemory();
        return;
    }
    mode_ = Mode::File;
    report("Settings store " + name + " was unreadable (" + reason + "); kept it aside as " +
           quotedPath(aside) + " and started an empty store");
}

// On failure it fills reason and leaves db_ for the caller to close. badFile is set when the
// content itself is at fault, which lets open move the file away.
bool SettingsStore::openFile(bool readOnly, std::string& reason, bool& badFile) {
    std::error_code ec;
    const bool existed = fs::exists(path_, ec);
    badFile = false;
    auto fail = [&](int rc, bool bad) {
        // SQLite can fail without giving a handle, and then the text has to come from the result
        // code.
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        badFile = bad || isBadSqliteFile(rc, existed);
        return false;
    };

    int rc = SQLITE_OK;
    if (!readOnly) {
        rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    } else if (fs::file_size(pathWithSuffix(path_, "-wal"), ec) > 0 && !ec) {
        // A log left behind holds the latest values; only a reader with shared memory sees it.
        rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    } else {
        // Without a log the file is all there is. Read as immutable, SQLite needs no shared
        // memory file: it could not make one in a read-only folder, and one made beside a
        // read-only file would be read-only too and block writing once the file is writable.
        rc = sqlite3_open_v2(immutableFileUri(path_).c_str(), &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    if (rc != SQLITE_OK) return fail(rc, false);
    // Waits up to two seconds for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // Until the file has passed the checks, closing must not fold a log into it (and delete
    // the log), so that a bad file is set aside exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Read-only checks first, for the same reason.
    std::vector<std::string> rows;
    // A sound database answers with the single row "ok"; otherwise the rows describe the damage.
    if ((rc = sqliteQuery(db_, "PRAGMA quick_check", &rows)) != SQLITE_OK) return fail(rc, false);
    if (rows.empty() || rows.front() != "ok") {
        reason =
            "integrity check failed: " + (rows.empty() ? std::string("no result") : rows.front());
        badFile = true;
        return false;
    }
    rows.clear();
    // Lists each column with its place in the primary key, as in "key:1", in declared order. A
    // missing table gives no rows and no error.
    rc = sqliteQuery(db_, "SELECT name || ':' || pk FROM pragma_table_info('kv') ORDER BY cid",
                     &rows);
    if (rc != SQLITE_OK) {
        return fail(rc, false);
    }
    bool create = false;
    if (rows.empty()) {
        std::vector<std::string> tables;
        rc = sqliteQuery(db_, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'",
                         &tables);
        if (rc != SQLITE_OK) return fail(rc, false);
        // No kv table but other tables means the file belongs to something else, while no tables
        // at all means a new file.
        if (!tables.empty()) {
            reason = "a database without the settings table \"kv\"";
            badFile = true;
            return false;
        }
        // The table cannot be created here. badFile stays false, so the file is left in place.
        if (readOnly) {
            reason = "it holds no settings table yet";
            return false;
        }
        create = true;
    } else if (rows != std::vector<std::string>{"key:1", "type:0", "value:0"}) {
        reason = "the settings table \"kv\" is not (key primary key, type, value)";
        badFile = true;
        return false;
    }

    if (!readOnly) {
        std::vector<std::string> mode;
        if ((rc = sqliteQuery(db_, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK)
            return fail(rc, false);
        // SQLite can decline the log without an error and answers with the mode in use, so the row
        // has to be checked as well as the result code.
        if (mode.empty() || mode.front() != "wal") {
            Log::warning("Settings store " + quotedPath(path_) +
                         ": write-ahead log unavailable, using " +
                         (mode.empty() ? std::string("the default journal") : mode.front()));
        }
        if ((rc = sqliteQuery(db_, "PRAGMA synchronous = FULL")) != SQLITE_OK)
            return fail(rc, false);
        if (create && (rc = sqliteQuery(db_, kCreateTable)) != SQLITE_OK) return fail(rc, false);
    }

    // Comes after the table is created, since preparing a statement against a missing table fails.
    for (int i = 0; i < StmtCount; ++i) {
        rc = sqlite3_prepare_v3(db_, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[i],
                                nullptr);
        if (rc != SQLITE_OK) return fail(rc, false);
    }
    // The file has passed its checks, so closing may fold the log in again.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

void SettingsStore::openInMemory() {
    if (sqlite3_open(":memory:", &db_) == SQLITE_OK &&
        sqliteQuery(db_, kCreateTable) == SQLITE_OK) {
        bool ok = true;
        for (int i = 0; i < StmtCount && ok; ++i) {
            ok = sqlite3_prepare_v2(db_, kStatements[i], -1, &stmts_[i], nullptr) == SQLITE_OK;
        }
        if (ok) return;
    }
    close();
}

void SettingsStore::close() {
    // Statements go first, because sqlite3_close refuses while any is left. Nulling them lets bind
    // report that nothing is open.
    for (auto& stmt : stmts_) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    // sqlite3_close also accepts null; on the last connection it folds the log into the file.
    sqlite3_close(db_);
    db_ = nullptr;
}

// Returns null when no database is open. The key is parameter 1 in each statement that takes one.
sqlite3_stmt* SettingsStore::bind(Stmt which, std::string_view key) {
    sqlite3_stmt* stmt = stmts_[which];
    if (stmt) bindText(stmt, 1, key);
    return stmt;
}

void SettingsStore::logFailure(std::string_view what, std::string_view key) const {
    std::string line = "Settings store " + quotedPath(path_) + ": could not " + std::string(what);
    if (!key.empty()) line += " \"" + std::string(key) + "\"";
    Log::error(line + " (" + sqlite3_errmsg(db_) + ")");
}

// On success the statement stands on the matching row, and the caller must read the value and then
// reset it; until then the read stays open. A key stored under another type gives null, just like
// a missing key.
sqlite3_stmt* SettingsStore::find(std::string_view key, std::string_view type) {
    sqlite3_stmt* stmt = bind(StmtGet, key);
    if (!stmt) return nullptr;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (stored && type == stored) return stmt;
    } else if (rc != SQLITE_DONE) {
        logFailure("read", key);
    }
    sqlite3_reset(stmt);
    return nullptr;
}

sqlite3_stmt* SettingsStore::beginSet(std::string_view key, std::string_view type) {
    sqlite3_stmt* stmt = bind(StmtSet, key);
    if (stmt) bindText(stmt, 2, type);
    return stmt;
}

// Null means no pending change for this key. An entry with an empty type is a pending deletion,
// which is a different answer.
const SettingsStore::Unsaved* SettingsStore::unsaved(std::string_view key) const {
    auto it = unsaved_.find(key);
    return it == unsaved_.end() ? nullptr : &it->second;
}

// The getters share one order: the pending change, then a pending clear, then the database. After
// deleteAll and setInt("a", 1) inside a batch, "a" reads 1 and other keys read their default,
// though the old rows are still in the file.
int SettingsStore::getInt(std::string_view key, int def) {
    if (const Unsaved* u = unsaved(key))
        return u->type == kInt ? static_cast<int>(u->integer) : def;
    if (clearUnsaved_) return def;
    sqlite3_stmt* stmt = find(key, kInt);
    if (!stmt) return def;
    const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
    // A stored 3000000000 does not fit a 32-bit int and gives def instead of a wrapped number.
    const bool fits =
        sqlite3_column_type(stmt, 1) == SQLITE_INTEGER && v >= INT_MIN && v <= INT_MAX;
    sqlite3_reset(stmt);
    return fits ? static_cast<int>(v) : def;
}

float SettingsStore::getFloat(std::string_view key, float def) {
    if (const Unsaved* u = unsaved(key))
        return u->type == kFloat ? static_cast<float>(u->real) : def;
    if (clearUnsaved_) return def;
    sqlite3_stmt* stmt = find(key, kFloat);
    if (!stmt) return def;
    float v = def;
    switch (sqlite3_column_type(stmt, 1)) {
        case SQLITE_FLOAT:
        case SQLITE_INTEGER:
            v = static_cast<float>(sqlite3_column_double(stmt, 1));
            break;
        // SQLite cannot hold a NaN as a number; setFloat stores it as null.
        case SQLITE_NULL:
            v = std::numeric_limits<float>::quiet_NaN();
            break;
        // Text or a blob under a float tag leaves the default in place.
        default:
            break;
    }
    sqlite3_reset(stmt);
    return v;
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) {
    if (const Unsaved* u = unsaved(key)) return u->type == kString ? u->text : std::string(def);
    if (clearUnsaved_) return std::string(def);
    sqlite3_stmt* stmt = find(key, kString);
    if (!stmt) return std::string(def);
    std::string v(def);
    if (sqlite3_column_type(stmt, 1) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        // The byte count keeps zero bytes inside the text. The copy must be made before the reset,
        // which ends the life of SQLite's buffer.
        v.assign(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
    }
    sqlite3_reset(stmt);
    return v;
}

void SettingsStore::setInt(std::string_view key, int value) {
    Unsaved u;
    u.type = kInt;
    u.integer = value;
    keep(key, std::move(u));
}

void SettingsStore::setFloat(std::string_view key, float value) {
    Unsaved u;
    u.type = kFloat;
    // Widening to double is exact, so the same float comes back.
    u.real = value;
    keep(key, std::move(u));
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    Unsaved u;
    u.type = kString;
    u.text = value;
    keep(key, std::move(u));
}

// Looks at the key alone, whatever its type. A pending deletion answers false even while the row
// is still stored.
bool SettingsStore::hasKey(std::string_view key) {
    if (const Unsaved* u = unsaved(key)) return !u->type.empty();
    if (clearUnsaved_) return false;
    sqlite3_stmt* stmt = bind(StmtHas, key);
    if (!stmt) return false;
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) logFailure("read", key);
    sqlite3_reset(stmt);
    return rc == SQLITE_ROW;
}

// Records a change with an empty type, which hides the stored row until the deletion is written.
void SettingsStore::deleteKey(std::string_view key) {
    keep(key, Unsaved{});
}

void SettingsStore::deleteAll() {
    // Earlier pending changes would be wiped by the clear anyway. Those made afterwards are kept
    // and written after it.
    unsaved_.clear();
    clearUnsaved_ = true;
    if (batchDepth_ == 0) flush();
}

// Every change goes through memory and is written from there, so a change that cannot be
// written now stays readable and goes out with the next one that can.
void SettingsStore::keep(std::string_view key, Unsaved value) {
    // A later change replaces the pending one for the same key, so each key is written once with
    // its last value.
    auto it = unsaved_.find(key);
    if (it == unsaved_.end()) {
        unsaved_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    if (batchDepth_ == 0) flush();
}

// Returns true when nothing is left to save. On failure the pending changes stay as they were, so
// the call can be repeated.
bool SettingsStore::flush() {
    if (!hasUnsavedChanges()) return true;
    if (mode_ != Mode::File) {
        // The file may have become usable: permissions mended, a folder made writable.
        if (!writeProblem().empty()) return false;
        // Reopening replaces the database handle but does not touch unsaved_, so the changes are
        // still there to write.
        close();
        open(true);
        if (mode_ != Mode::File) return false;
        Log::info("Settings store " + quotedPath(path_) + " can be written again");
    }
    if (!writeUnsaved()) {
        // Reports the first failure of a run only; otherwise each further set would log the same
        // error. A successful save rearms it.
        if (!unsavedReported_) {
            Log::error("Settings store " + quotedPath(path_) + ": could not save changes (" +
                       lastError_ +
                       "); they are kept in memory and saved once the file can take them");
            unsavedReported_ = true;
        }
        return false;
    }
    if (unsavedReported_) {
        Log::info("Settings store " + quotedPath(path_) + ": the changes kept in memory are saved");
        unsavedReported_ = false;
    }
    // Cleared only after the commit, since until then this is the sole copy of the changes.
    unsaved_.clear();
    clearUnsaved_ = false;
    // Where the folder lives in memory (the browser), the committed file goes to storage too.
    persistUserData();
    return true;
}

bool SettingsStore::writeUnsaved() {
    if (!db_) {
        lastError_ = "the store is not open";
        return false;
    }
    // One transaction: a crash, or a disk that fills half way, leaves all of it or none.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    auto step = [](sqlite3_stmt* stmt) {
        const bool done = stmt && sqlite3_step(stmt) == SQLITE_DONE;
        // Reset after a failure too, so the statement can be bound and run again on the next try.
        if (stmt) sqlite3_reset(stmt);
        return done;
    };
    // The clear must run before the single changes, or it would delete the rows they had just
    // written.
    bool ok = !clearUnsaved_ || step(stmts_[StmtDeleteAll]);
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
        const Unsaved& u = it->second;
        if (u.type.empty()) {
            ok = step(bind(StmtDelete, it->first));
            continue;
        }
        sqlite3_stmt* stmt = beginSet(it->first, u.type);
        if (!stmt) {
            ok = false;
        } else if (u.type == kInt) {
            sqlite3_bind_int64(stmt, 3, u.integer);
        } else if (u.type == kFloat && std::isnan(u.real)) {
            sqlite3_bind_null(stmt, 3);
        } else if (u.type == kFloat) {
            sqlite3_bind_double(stmt, 3, u.real);
        } else {
            bindText(stmt, 3, u.text);
        }
        ok = ok && step(stmt);
    }
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    // Keeps the failure's message for the report.
    std::string why = sqlite3_errmsg(db_);
    // A failed step or commit can leave the transaction open, and the next BEGIN would then fail.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    lastError_ = why;
    return false;
}

}  // namespace engine
