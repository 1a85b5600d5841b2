// Finding a damaged settings database and moving it out of the way, so a
// fresh one can take its place and the user's later settings are kept.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::host {

// Whether an SQLite result code says the file's content is broken.
bool IsDamageCode(int code);

// Whether `file` starts as an SQLite database does (or is empty, or a cut
// piece of that start). Anything else is some other file, not ours to move.
bool LooksLikeSqlite(const std::filesystem::path& file);

// SQLite's quick check of `db`. Nothing when it answers "ok"; otherwise
// the first thing it found, with `code` SQLITE_CORRUPT, or, when the check
// could not run, SQLite's message with `code` the result that stopped it.
std::optional<std::string> QuickCheckFinding(sqlite3* db, int& code);

// Moves `file` to "NAME.damaged-YYYY-MM-DD" beside it (the local date of
// `now`, seconds since 1970), or "...-HHMMSS", then "...-HHMMSS-2" and on
// when that name is taken: never over an existing file. Its -wal and
// -journal go first, to the new name with the same suffix, or are removed
// when empty or when they cannot move, so that they are never applied to
// the database made in its place. The new path, or nothing with `error` set (the file
// then stays where it is).
std::optional<std::filesystem::path> MoveDamagedAside(const std::filesystem::path& file, std::int64_t now,
                                                      std::string& error);

}  // namespace platform::host
