#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

// What the SQLite files of a user (the settings store, the analytics table) share: telling a
// damaged file from one that is busy or on a full disk, setting a damaged one aside, and
// reading one that may not be written.

std::string quotedPath(const std::filesystem::path& p);
std::filesystem::path pathWithSuffix(const std::filesystem::path& p, std::string_view suffix);

// Result codes that mean the file itself is not a database we can read, as opposed to a busy
// lock, a full disk or an I/O error, which leave the file alone.
bool isBadSqliteFile(int rc, bool fileExists);

// Runs one statement and collects the first column of its rows as text.
int sqliteQuery(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr);

// A "file:" URI that opens the file immutable; URI-special characters are escaped.
std::string immutableFileUri(const std::filesystem::path& p);

// Renames the file and its -wal and -shm companions to "<name>.corrupt-<UTC time>[-n]".
// Returns the new main name, or an empty path with the reason.
std::filesystem::path moveSqliteFileAside(const std::filesystem::path& file, std::string& reason);

}  // namespace engine
