/*
 * Tells a damaged SQLite file from other failures, runs single statements, builds the URI for
 * immutable opening and moves a damaged database out of the way. The functions share no state.
 * Failures come back as a SQLite result code, or as an empty path with the reason filled in.
 */
#include "engine/core/sqlite_file.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string utcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace

std::string quotedPath(const fs::path& p) {
    std::string out = p.string();
    out.insert(out.begin(), '"');
    out.push_back('"');
    return out;
}

// Masking with 0xff reduces an extended result code to its primary one: 267 (SQLITE_CORRUPT_VTAB)
// becomes 11, SQLITE_CORRUPT. Failing to open counts as damage only when the file exists.
bool isBadSqliteFile(int rc, bool fileExists) {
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

int sqliteQuery(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!rows) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rows->emplace_back(text ? text : "");
    }
    sqlite3_finalize(stmt);
    // A statement that ran to its end yields SQLITE_DONE, mapped to SQLITE_OK so callers test for
    // one success value.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string immutableFileUri(const fs::path& p) {
    std::string uri = "file:";
    // Bytes are taken as unsigned so that those of UTF-8 text compare as 0x80 and above and get
    // escaped. An unescaped '?' or '#' would end the path early, and a bare '%' would read as an
    // escape.
    for (unsigned char c : fs::absolute(p).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

fs::path pathWithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

fs::path moveSqliteFileAside(const fs::path& file, std::string& reason) {
    const std::string base = file.filename().string() + ".corrupt-" + utcStamp();
    fs::path aside = file.parent_path() / base;
    std::error_code ec;
    // A rename replaces an existing target on POSIX, so a taken name moves on to "-2", "-3" and so
    // on, keeping earlier set-aside files.
    for (int n = 2; fs::exists(aside, ec) || fs::exists(pathWithSuffix(aside, "-wal"), ec); ++n) {
        aside = file.parent_path() / (base + "-" + std::to_string(n));
    }
    fs::rename(file, aside, ec);
    if (ec) {
        reason = ec.message();
        return {};
    }
    for (std::string_view suffix : {"-wal", "-shm"}) {
        const fs::path companion = pathWithSuffix(file, suffix);
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, pathWithSuffix(aside, suffix), ec);
        // A log left behind would be replayed into the fresh store, so this is a failure too.
        if (ec) {
            reason = "moving " + quotedPath(companion) + ": " + ec.message();
            return {};
        }
    }
    return aside;
}

}  // namespace engine
