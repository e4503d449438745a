#include "engine/services/analytics.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/user_data.h"

namespace engine {

std::filesystem::path LocalAnalytics::defaultPath() {
    return userDataFile("analytics.db", "ANALYTICS_FILE");
}

LocalAnalytics::LocalAnalytics(std::filesystem::path file) : path_(std::move(file)) {}

LocalAnalytics::~LocalAnalytics() {
    if (db_) sqlite3_close(db_);
}

void LocalAnalytics::open() {
    std::error_code ec;
    if (!path_.parent_path().empty()) std::filesystem::create_directories(path_.parent_path(), ec);
    if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK ||
        sqlite3_exec(db_,
                     "create table if not exists design_events("
                     "time real not null, name text not null, value real not null)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::error("Analytics file \"" + path_.string() + "\" could not be opened (" +
                   (db_ ? sqlite3_errmsg(db_) : "out of memory") +
                   "); events are kept in memory only");
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    Log::info("Analytics events are recorded in " + path_.string());
}

void LocalAnalytics::initialize() {
    if (initialized_) return;
    initialized_ = true;
    open();
}

void LocalAnalytics::designEvent(const std::string& name, float value) {
    double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    events_.push_back({name, value, now});
    if (!db_) return;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "insert into design_events(time, name, value) values(?, ?, ?)", -1,
                           &stmt, nullptr) != SQLITE_OK) {
        return;
    }
    sqlite3_bind_double(stmt, 1, now);
    sqlite3_bind_text(stmt, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(stmt, 3, value);
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        Log::warning("Analytics event \"" + name + "\" was not written: " + sqlite3_errmsg(db_));
    }
    sqlite3_finalize(stmt);
}

}  // namespace engine
