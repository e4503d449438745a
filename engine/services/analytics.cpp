/*
 * Holds reported events in memory and writes them through to an SQLite table while a file is open.
 * initialize() opens the file once, replacing a damaged one; designEvent() then queues an event
 * and has writePending() commit the whole backlog in one transaction. written_ moves forward after
 * a successful commit, so whatever failed is retried with the next event or in the destructor.
 */
#include "engine/services/analytics.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/sqlite_file.h"
#include "engine/core/user_data.h"

namespace engine {

std::filesystem::path LocalAnalytics::defaultPath() {
    return userDataFile("analytics.db", "ANALYTICS_FILE");
}

LocalAnalytics::LocalAnalytics(std::filesystem::path file) : path_(std::move(file)) {}

LocalAnalytics::~LocalAnalytics() {
    // The last chance for the backlog, which needs the database still open.
    if (db_ && written_ < events_.size() && !writePending()) {
        Log::error("Analytics file " + quotedPath(path_) + ": " +
                   std::to_string(events_.size() - written_) + " events could not be written");
    }
    close();
}

void LocalAnalytics::close() {
    // The statement goes first, as SQLite refuses to close a connection with unfinalized
    // statements. Both calls accept null, so a half-opened file can be closed too.
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

// Returns false with a reason, and sets badFile when the content is to blame and the file may be
// replaced. A failure can leave db_ open, so the caller must close().
bool LocalAnalytics::openFile(std::string& reason, bool& badFile) {
    std::error_code ec;
    // Asked before opening, because the open creates a missing file.
    const bool existed = std::filesystem::exists(path_, ec);
    badFile = false;
    auto fail = [&](int rc) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        badFile = isBadSqliteFile(rc, existed);
        return false;
    };
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // Set before the first query so that the checks below also wait for a lock, up to 10 seconds.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    std::vector<std::string> rows;
    if ((rc = sqliteQuery(db_, "PRAGMA quick_check", &rows)) != SQLITE_OK) return fail(rc);
    // Damage is reported as rows of text while the query itself succeeds; a sound file gives the
    // single row "ok".
    if (rows.empty() || rows.front() != "ok") {
        reason = "integrity check failed";
        badFile = true;
        return false;
    }
    // Readers never block the writer, and writers queue on the lock instead of failing.
    if ((rc = sqliteQuery(db_, "PRAGMA journal_mode = WAL")) != SQLITE_OK) return fail(rc);
    rc = sqliteQuery(db_,
                     "create table if not exists design_events("
                     "time real not null, name text not null, value real not null)");
    if (rc != SQLITE_OK) return fail(rc);
    // A table of that name but another shape is somebody else's file.
    sqlite3_stmt* probe = nullptr;
    // Preparing is enough to resolve the table and column names; the statement is never stepped.
    rc = sqlite3_prepare_v2(db_, "select time, name, value from design_events limit 0", -1, &probe,
                            nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) {
        reason = "its table \"design_events\" is not (time, name, value)";
        badFile = true;
        return false;
    }
    rc = sqlite3_prepare_v3(db_, "insert into design_events(time, name, value) values(?, ?, ?)", -1,
                            SQLITE_PREPARE_PERSISTENT, &insert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return true;
}

void LocalAnalytics::open() {
    const std::string name = quotedPath(path_);
    const std::string inMemory = "; events are kept in memory only";
    std::error_code ec;
    // An error here is not reported on its own; opening the file then fails and gives the reason.
    if (!path_.parent_path().empty()) std::filesystem::create_directories(path_.parent_path(), ec);
    std::string reason;
    bool badFile = false;
    if (openFile(reason, badFile)) {
        Log::info("Analytics events are recorded in " + path_.string());
        return;
    }
    // Lets go of the file before it is moved and clears the handles for the second attempt.
    close();
    // When the content is not to blame, the file stays where it is and is not replaced.
    if (!badFile) {
        Log::error("Analytics file " + name + " could not be opened (" + reason + ")" + inMemory);
        return;
    }
    std::string moveReason;
    const std::filesystem::path aside = moveSqliteFileAside(path_, moveReason);
    std::string freshReason;
    if (aside.empty() || !openFile(freshReason, badFile)) {
        close();
        Log::error("Analytics file " + name + " is unreadable (" + reason + ") and could not be " +
                   (aside.empty() ? "moved aside (" + moveReason + ")"
                                  : "replaced (" + freshReason + ")") +
                   inMemory);
        return;
    }
    Log::error("Analytics file " + name + " was unreadable (" + reason + "); kept it aside as " +
               quotedPath(aside) + " and started an empty one");
}

void LocalAnalytics::initialize() {
    // One attempt per object: after a failed open, later calls do not try again.
    if (initialized_) return;
    initialized_ = true;
    open();
}

void LocalAnalytics::designEvent(const std::string& name, float value) {
    double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    events_.push_back({name, value, now});
    // Events reported before initialize() stay queued and go out with the first write after it.
    if (!db_) return;
    if (writePending()) {
        if (failureReported_)
            Log::info("Analytics file " + quotedPath(path_) + " takes events again");
        failureReported_ = false;
    } else if (!failureReported_) {
        // One warning per outage: three failed events and then a success log one warning and one
        // recovery message.
        Log::warning("Analytics event \"" + name + "\" was not written yet (" + lastError_ +
                     "); it is kept and written with the next one");
        failureReported_ = true;
    }
}

bool LocalAnalytics::writePending() {
    // Takes the write lock at once, so waiting for another writer happens here and not halfway
    // through the batch.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    sqlite3_stmt* stmt = insert_;
    bool ok = stmt != nullptr;
    // With written_ at 3 and five events queued, this inserts indexes 3 and 4.
    for (size_t i = written_; ok && i < events_.size(); ++i) {
        const Event& e = events_[i];
        sqlite3_bind_double(stmt, 1, e.time);
        sqlite3_bind_text(stmt, 2, e.name.c_str(), static_cast<int>(e.name.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_double(stmt, 3, e.value);
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        // A stepped statement must be reset before it can be bound again.
        sqlite3_reset(stmt);
    }
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        written_ = events_.size();
        return true;
    }
    // Read before the rollback, which would replace the message.
    lastError_ = sqlite3_errmsg(db_);
    // Undoes rows already inserted, so the retry from written_ makes no duplicates.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

}  // namespace engine
