/*
 * Judges whether an SQLite file is broken and renames a broken one out of its path. IsDamageCode
 * and LooksLikeSqlite answer from a result code and from the file's first bytes, and
 * QuickCheckFinding asks SQLite itself through an open connection. MoveDamagedAside works on paths
 * alone: it walks the candidate names, shifts the journals to the first free one and renames the
 * database last. The functions share no state, and failures come back as return values and text.
 */
#include "platform/host/settings/damaged_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/system/local_disk.h"

namespace platform::host {
namespace {

// The length is given because the sixteenth byte is a NUL, which a view built from the bare
// literal would leave out.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr int kMaxCandidates = 100;
constexpr const char* kCompanions[] = {"-wal", "-journal"};

// lstat does not follow links, so a dangling symbolic link also counts as an existing name.
bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

bool IsEmptyFile(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

std::string TimeText(std::int64_t now, const char* format) {
  const auto seconds = static_cast<std::time_t>(now);
  std::tm local{};
  char text[32] = {};
  if (localtime_r(&seconds, &local) == nullptr || std::strftime(text, sizeof text, format, &local) == 0) {
    return "unknown";
  }
  return text;
}

// The names to try, in order: by date, by date and time, then numbered.
std::string Candidate(const std::string& file, std::int64_t now, int attempt) {
  std::string name = file + ".damaged-" + TimeText(now, "%Y-%m-%d");
  if (attempt >= 1) name += TimeText(now, "-%H%M%S");
  if (attempt >= 2) name += "-" + std::to_string(attempt);
  return name;
}

bool NameIsFree(const std::string& name) {
  if (Exists(name)) return false;
  for (const char* suffix : kCompanions) {
    if (Exists(name + suffix)) return false;
  }
  return true;
}

// False when the companion is still there to be applied. An empty one
// (the log SQLite makes on opening) holds nothing worth keeping.
bool MoveCompanion(const std::string& from, const std::string& to) {
  if (!Exists(from)) return true;
  if (!IsEmptyFile(from) && platform::system::DiskRenameNoReplace(from.c_str(), to.c_str()) == 0) return true;
  return unlink(from.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

bool IsDamageCode(int code) {
  // Extended codes keep the primary one in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool LooksLikeSqlite(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char start[kSqliteMagic.size()] = {};
  const ssize_t got = read(fd, start, sizeof start);
  close(fd);
  // The magic must start with what was read, not the reverse: 0 bytes or the 5 bytes "SQLit" pass,
  // 16 bytes must all match, and a failed read (-1) is refused.
  return got >= 0 && kSqliteMagic.starts_with(std::string_view(start, static_cast<std::size_t>(got)));
}

std::optional<std::string> QuickCheckFinding(sqlite3* db, int& code) {
  sqlite3_stmt* check = nullptr;
  code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  std::optional<std::string> finding;
  if (code == SQLITE_OK) {
    code = sqlite3_step(check);
    if (code == SQLITE_DONE) code = SQLITE_OK;
    if (code == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      std::string answer = text != nullptr ? text : "";
      if (answer != "ok") {
        // The answer may start with a line naming the schema checked.
        if (answer.starts_with("*** ")) answer.erase(0, answer.find('\n') + 1);
        // Without a line break find gives npos and substr keeps the whole answer.
        finding = answer.substr(0, answer.find('\n'));
        code = SQLITE_CORRUPT;
      } else {
        code = SQLITE_OK;
      }
    }
  }
  if (code != SQLITE_OK && !finding) {
    code = sqlite3_extended_errcode(db);
    finding = sqlite3_errmsg(db);
  }
  sqlite3_finalize(check);
  return finding;
}

std::optional<std::filesystem::path> MoveDamagedAside(const std::filesystem::path& file, std::int64_t now,
                                                      std::string& error) {
  const std::string from = file.string();
  for (int attempt = 0; attempt < kMaxCandidates; ++attempt) {
    const std::string to = Candidate(from, now, attempt);
    if (!NameIsFree(to)) continue;
    for (const char* suffix : kCompanions) {
      // The journals go before the database, so a failure here leaves the database at its own
      // path.
      if (!MoveCompanion(from + suffix, to + suffix)) {
        error = "cannot remove " + from + suffix + ": " + std::strerror(errno);
        return std::nullopt;
      }
    }
    if (platform::system::DiskRenameNoReplace(from.c_str(), to.c_str()) == 0)
      return std::filesystem::path(to);
    // EEXIST means the name was taken after NameIsFree looked, so the next candidate is tried;
    // other errors end the search.
    if (errno != EEXIST) {
      error = "cannot move " + from + " to " + to + ": " + std::strerror(errno);
      return std::nullopt;
    }
  }
  error = "cannot move " + from + ": every name for the damaged copy is taken";
  return std::nullopt;
}

}  // namespace platform::host
