#include "engine/core/settings_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/user_data.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value"
    ") WITHOUT ROWID";

// Indexed by SettingsStore::Stmt.
constexpr const char* kStatements[] = {
    "SELECT type, value FROM kv WHERE key = ?1",
    "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "SELECT 1 FROM kv WHERE key = ?1",
    "DELETE FROM kv WHERE key = ?1",
    "DELETE FROM kv",
};

constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

std::string quoted(const fs::path& p) {
    std::string out = p.string();
    out.insert(out.begin(), '"');
    out.push_back('"');
    return out;
}

// Result codes that mean the file itself is not a store we can read, as opposed to a busy
// lock, a full disk or an I/O error, which leave the file alone.
bool isBadFileCode(int rc, bool fileExists) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return true;
        case SQLITE_CANTOPEN:
            return fileExists;
        default:
            return false;
    }
}

void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Runs one statement and collects the first column of its rows as text.
int query(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!rows) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rows->emplace_back(text ? text : "");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string utcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// Renames the file and its -wal and -shm companions to "<name>.corrupt-<time>[-n]". Returns
// the new main name, or an empty path with the reason.
fs::path moveAside(const fs::path& file, std::string& reason) {
    const std::string base = file.filename().string() + ".corrupt-" + utcStamp();
    fs::path aside = file.parent_path() / base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(withSuffix(aside, "-wal"), ec); ++n) {
        aside = file.parent_path() / (base + "-" + std::to_string(n));
    }
    fs::rename(file, aside, ec);
    if (ec) {
        reason = ec.message();
        return {};
    }
    for (std::string_view suffix : {"-wal", "-shm"}) {
        const fs::path companion = withSuffix(file, suffix);
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, withSuffix(aside, suffix), ec);
        // A log left behind would be replayed into the fresh store, so this is a failure too.
        if (ec) {
            reason = "moving " + quoted(companion) + ": " + ec.message();
            return {};
        }
    }
    return aside;
}

}  // namespace

SettingsStore::SettingsStore(fs::path file) : path_(std::move(file)) {
    open();
}

SettingsStore::~SettingsStore() {
    close();
}

fs::path SettingsStore::defaultPath() {
    return userDataFile("settings.db", "SETTINGS_FILE");
}

void SettingsStore::open() {
    const std::string name = quoted(path_);
    const std::string inMemory = "; settings are kept in memory and will not be saved";
    std::error_code ec;
    if (const fs::path dir = path_.parent_path(); !dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) {
            Log::error("Settings store " + name + ": could not create its folder (" + ec.message() +
                       ")" + inMemory);
            openInMemory();
            return;
        }
    }

    std::string reason;
    bool badFile = false;
    if (openFile(reason, badFile)) return;
    close();
    if (!badFile) {
        Log::error("Settings store " + name + " could not be opened (" + reason + ")" + inMemory);
        openInMemory();
        return;
    }

    std::string moveReason;
    const fs::path aside = moveAside(path_, moveReason);
    if (aside.empty()) {
        Log::error("Settings store " + name + " is unreadable (" + reason +
                   ") and could not be moved aside (" + moveReason + ")" + inMemory);
        openInMemory();
        return;
    }
    std::string freshReason;
    if (!openFile(freshReason, badFile)) {
        close();
        Log::error("Settings store " + name + " was unreadable (" + reason + "), kept aside as " +
                   quoted(aside) + ", but a fresh store could not be created (" + freshReason +
                   ")" + inMemory);
        openInMemory();
        return;
    }
    Log::error("Settings store " + name + " was unreadable (" + reason + "); kept it aside as " +
               quoted(aside) + " and started an empty store");
}

bool SettingsStore::openFile(std::string& reason, bool& badFile) {
    std::error_code ec;
    const bool existed = fs::exists(path_, ec);
    badFile = false;
    auto fail = [&](int rc, bool bad) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        badFile = bad || isBadFileCode(rc, existed);
        return false;
    };

    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, false);
    sqlite3_busy_timeout(db_, 2000);
    // Until the file has passed the checks, closing must not fold a log into it (and delete
    // the log), so that a bad file is set aside exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Read-only checks first, for the same reason.
    std::vector<std::string> rows;
    if ((rc = query(db_, "PRAGMA quick_check", &rows)) != SQLITE_OK) return fail(rc, false);
    if (rows.empty() || rows.front() != "ok") {
        reason =
            "integrity check failed: " + (rows.empty() ? std::string("no result") : rows.front());
        badFile = true;
        return false;
    }
    rows.clear();
    rc = query(db_, "SELECT name || ':' || pk FROM pragma_table_info('kv') ORDER BY cid", &rows);
    if (rc != SQLITE_OK) {
        return fail(rc, false);
    }
    bool create = false;
    if (rows.empty()) {
        std::vector<std::string> tables;
        rc = query(db_, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'", &tables);
        if (rc != SQLITE_OK) return fail(rc, false);
        if (!tables.empty()) {
            reason = "a database without the settings table \"kv\"";
            badFile = true;
            return false;
        }
        create = true;
    } else if (rows != std::vector<std::string>{"key:1", "type:0", "value:0"}) {
        reason = "the settings table \"kv\" is not (key primary key, type, value)";
        badFile = true;
        return false;
    }

    std::vector<std::string> mode;
    if ((rc = query(db_, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK) return fail(rc, false);
    if (mode.empty() || mode.front() != "wal") {
        Log::warning("Settings store " + quoted(path_) + ": write-ahead log unavailable, using " +
                     (mode.empty() ? std::string("the default journal") : mode.front()));
    }
    if ((rc = query(db_, "PRAGMA synchronous = FULL")) != SQLITE_OK) return fail(rc, false);
    if (create && (rc = query(db_, kCreateTable)) != SQLITE_OK) return fail(rc, false);

    for (int i = 0; i < StmtCount; ++i) {
        rc = sqlite3_prepare_v3(db_, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[i],
                                nullptr);
        if (rc != SQLITE_OK) return fail(rc, false);
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

void SettingsStore::openInMemory() {
    if (sqlite3_open(":memory:", &db_) == SQLITE_OK && query(db_, kCreateTable) == SQLITE_OK) {
        bool ok = true;
        for (int i = 0; i < StmtCount && ok; ++i) {
            ok = sqlite3_prepare_v2(db_, kStatements[i], -1, &stmts_[i], nullptr) == SQLITE_OK;
        }
        if (ok) return;
    }
    close();
}

void SettingsStore::close() {
    for (auto& stmt : stmts_) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    // sqlite3_close also accepts null; on the last connection it folds the log into the file.
    sqlite3_close(db_);
    db_ = nullptr;
}

sqlite3_stmt* SettingsStore::bind(Stmt which, std::string_view key) {
    sqlite3_stmt* stmt = stmts_[which];
    if (stmt) bindText(stmt, 1, key);
    return stmt;
}

void SettingsStore::run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    if (!stmt) return;
    if (sqlite3_step(stmt) != SQLITE_DONE) logFailure(what, key);
    sqlite3_reset(stmt);
}

void SettingsStore::logFailure(std::string_view what, std::string_view key) const {
    std::string line = "Settings store " + quoted(path_) + ": could not " + std::string(what);
    if (!key.empty()) line += " \"" + std::string(key) + "\"";
    Log::error(line + " (" + sqlite3_errmsg(db_) + ")");
}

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

int SettingsStore::getInt(std::string_view key, int def) {
    sqlite3_stmt* stmt = find(key, kInt);
    if (!stmt) return def;
    const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
    const bool fits =
        sqlite3_column_type(stmt, 1) == SQLITE_INTEGER && v >= INT_MIN && v <= INT_MAX;
    sqlite3_reset(stmt);
    return fits ? static_cast<int>(v) : def;
}

float SettingsStore::getFloat(std::string_view key, float def) {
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
        default:
            break;
    }
    sqlite3_reset(stmt);
    return v;
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) {
    sqlite3_stmt* stmt = find(key, kString);
    if (!stmt) return std::string(def);
    std::string v(def);
    if (sqlite3_column_type(stmt, 1) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        v.assign(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
    }
    sqlite3_reset(stmt);
    return v;
}

void SettingsStore::setInt(std::string_view key, int value) {
    sqlite3_stmt* stmt = beginSet(key, kInt);
    if (stmt) sqlite3_bind_int64(stmt, 3, value);
    run(stmt, "write", key);
}

void SettingsStore::setFloat(std::string_view key, float value) {
    sqlite3_stmt* stmt = beginSet(key, kFloat);
    if (!stmt) return;
    if (std::isnan(value)) {
        sqlite3_bind_null(stmt, 3);
    } else {
        sqlite3_bind_double(stmt, 3, value);
    }
    run(stmt, "write", key);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    sqlite3_stmt* stmt = beginSet(key, kString);
    if (stmt) bindText(stmt, 3, value);
    run(stmt, "write", key);
}

bool SettingsStore::hasKey(std::string_view key) {
    sqlite3_stmt* stmt = bind(StmtHas, key);
    if (!stmt) return false;
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) logFailure("read", key);
    sqlite3_reset(stmt);
    return rc == SQLITE_ROW;
}

void SettingsStore::deleteKey(std::string_view key) {
    run(bind(StmtDelete, key), "delete", key);
}

void SettingsStore::deleteAll() {
    run(stmts_[StmtDeleteAll], "delete every key", {});
}

}  // namespace engine
