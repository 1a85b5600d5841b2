// SettingsStore on one SQLite database in WAL mode. Each write is one
// IMMEDIATE transaction committed with synchronous=FULL, so a write that
// returned survives the process being killed, and a second host on the same
// directory waits for the lock instead of interleaving half a write. Every
// statement is prepared with bound parameters. The file goes through the
// disk-fault layer of fault_vfs.cpp; a damaged one found at opening is moved
// aside (damaged_database.h) rather than failing every later write.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/host/settings/damaged_database.h"
#include "platform/host/settings/fault_vfs.h"
#include "platform/host/settings/settings_folder_lock.h"
#include "platform/host/settings/settings_store.h"
#include "platform/system/clock.h"

namespace platform::host {
namespace {

constexpr int kBusyTimeoutMs = 10000;
constexpr std::int64_t kRootSection = 0;

struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS sections ("
    "  id INTEGER PRIMARY KEY,"
    "  parent INTEGER NOT NULL,"
    "  name TEXT NOT NULL,"
    "  UNIQUE (parent, name));"
    "CREATE TABLE IF NOT EXISTS setting_values ("
    "  section INTEGER NOT NULL,"
    "  name TEXT NOT NULL,"
    "  data BLOB NOT NULL,"
    "  seq INTEGER NOT NULL,"
    "  PRIMARY KEY (section, name));"
    "CREATE INDEX IF NOT EXISTS setting_values_order ON setting_values (section, seq);";

// Prepared statements kept for a connection's life, one per SQL text (a
// literal, known by its address): the same few statements run many times
// a session, and preparing one costs more than running it.
class StatementCache {
 public:
  explicit StatementCache(sqlite3* db) : db_(db) {}
  ~StatementCache() { Clear(); }
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // The kept statement for `sql`, or a new one while that is in use; null
  // when it cannot be prepared.
  sqlite3_stmt* Take(const char* sql) {
    if (auto kept = idle_.find(sql); kept != idle_.end() && kept->second != nullptr) {
      return std::exchange(kept->second, nullptr);
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
      sqlite3_finalize(statement);
      return nullptr;
    }
    return statement;
  }

  // Takes `statement` back, reset so that it holds no lock and no value.
  void Give(const char* sql, sqlite3_stmt* statement) noexcept {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    try {
      sqlite3_stmt*& slot = idle_[sql];
      if (slot == nullptr) {
        slot = statement;
        return;
      }
    } catch (...) {
    }
    sqlite3_finalize(statement);
  }

  void Clear() {
    for (auto& [sql, statement] : idle_) sqlite3_finalize(statement);
    idle_.clear();
  }

 private:
  sqlite3* db_;
  std::unordered_map<const char*, sqlite3_stmt*> idle_;
};

// A prepared statement, finalised with its owner or given back to the
// cache it came from.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
  }
  Statement(StatementCache& cache, const char* sql)
      : cache_(&cache), sql_(sql), statement_(cache.Take(sql)) {}
  ~Statement() {
    if (cache_ != nullptr && statement_ != nullptr) {
      cache_->Give(sql_, statement_);
    } else {
      sqlite3_finalize(statement_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return statement_ != nullptr; }
  Statement& Bind(int index, std::int64_t value) {
    if (statement_) sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  Statement& Bind(int index, std::string_view text) {
    static const char kEmpty = 0;
    if (statement_) {
      sqlite3_bind_text(statement_, index, text.empty() ? &kEmpty : text.data(),
                        static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    return *this;
  }
  Statement& Bind(int index, std::u16string_view data) {
    static const char kEmpty = 0;
    const void* bytes =
        data.empty() ? static_cast<const void*>(&kEmpty) : static_cast<const void*>(data.data());
    if (statement_) {
      sqlite3_bind_blob(statement_, index, bytes, static_cast<int>(data.size() * sizeof(char16_t)),
                        SQLITE_TRANSIENT);
    }
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
  bool Run() { return Step() == SQLITE_DONE; }

  std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
  }
  std::u16string Wide(int column) const {
    const void* bytes = sqlite3_column_blob(statement_, column);
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
    std::u16string out(size / sizeof(char16_t), u'\0');
    if (bytes != nullptr && !out.empty()) std::memcpy(out.data(), bytes, out.size() * sizeof(char16_t));
    return out;
  }

 private:
  StatementCache* cache_ = nullptr;
  const char* sql_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

std::vector<std::string_view> SectionLevels(std::string_view section) {
  std::vector<std::string_view> levels;
  std::size_t start = 0;
  while (start <= section.size()) {
    std::size_t end = section.find('\\', start);
    if (end == std::string_view::npos) end = section.size();
    if (end > start) levels.push_back(section.substr(start, end - start));
    start = end + 1;
  }
  return levels;
}

class SqliteSettings final : public SettingsStore {
 public:
  SqliteSettings(Connection db, std::string file, SettingsReport report)
      : connection_(std::move(db)),
        db_(connection_.get()),
        file_(std::move(file)),
        report_(std::move(report)) {}
  ~SqliteSettings() override { statements_.Clear(); }
  SqliteSettings(const SqliteSettings&) = delete;
  SqliteSettings& operator=(const SqliteSettings&) = delete;

  bool WriteValue(std::string_view section, std::string_view name, std::u16string_view data) override {
    return InWriteTransaction([&] {
      const std::optional<std::int64_t> id = EnsureSection(section);
      if (!id) return false;
      Statement write(statements_,
                      "INSERT INTO setting_values (section, name, data, seq) VALUES (?1, ?2, ?3,"
                      " (SELECT COALESCE(MAX(seq), 0) + 1 FROM setting_values))"
                      " ON CONFLICT (section, name) DO UPDATE SET data = excluded.data, seq = excluded.seq");
      return write.Bind(1, *id).Bind(2, name).Bind(3, data).Run();
    });
  }

  std::optional<std::u16string> ReadValue(std::string_view section, std::string_view name) override {
    const std::optional<std::int64_t> id = FindSection(section);
    if (!id) return std::nullopt;
    Statement read(statements_, "SELECT data FROM setting_values WHERE section = ?1 AND name = ?2");
    if (read.Bind(1, *id).Bind(2, name).Step() != SQLITE_ROW) return std::nullopt;
    return read.Wide(0);
  }

  std::int32_t CountValues(std::string_view section) override {
    return Count(section, "SELECT COUNT(*) FROM setting_values WHERE section = ?1");
  }

  std::optional<std::string> ValueNameAt(std::string_view section, std::int32_t index) override {
    return NameAt(section, index,
                  "SELECT name FROM setting_values WHERE section = ?1 ORDER BY seq LIMIT 1 OFFSET ?2");
  }

  bool DeleteValue(std::string_view section, std::string_view name) override {
    bool existed = false;
    const bool committed = InWriteTransaction([&] {
      const std::optional<std::int64_t> id = FindSection(section);
      if (!id) return true;
      Statement erase(statements_, "DELETE FROM setting_values WHERE section = ?1 AND name = ?2");
      if (!erase.Bind(1, *id).Bind(2, name).Run()) return false;
      existed = sqlite3_changes(db_) > 0;
      return true;
    });
    return committed && existed;
  }

  std::int32_t CountSections(std::string_view section) override {
    return Count(section, "SELECT COUNT(*) FROM sections WHERE parent = ?1");
  }

  std::optional<std::string> SectionNameAt(std::string_view section, std::int32_t index) override {
    return NameAt(section, index,
                  "SELECT name FROM sections WHERE parent = ?1 ORDER BY id LIMIT 1 OFFSET ?2");
  }

 private:
  template <typename Body>
  bool InWriteTransaction(Body body) {
    if (!Statement(statements_, "BEGIN IMMEDIATE").Run()) {
      ReportFailedWrite();
      return false;
    }
    if (body() && Statement(statements_, "COMMIT").Run()) return true;
    ReportFailedWrite();  // before the rollback replaces the error
    Statement(statements_, "ROLLBACK").Run();
    return false;
  }

  // Callers of the host's settings functions cannot tell a lost write from
  // a kept one, so the user hears of the first; one report is enough to
  // know that settings are not being kept.
  void ReportFailedWrite() {
    if (reported_ || !report_) return;
    reported_ = true;
    const std::string reason =
        sqlite3_errcode(db_) == SQLITE_FULL ? std::string("the disk is full") : sqlite3_errmsg(db_);
    report_("a setting could not be saved in " + file_ + ": " + reason +
            " (later failures of this run are not reported)");
  }

  std::optional<std::int64_t> FindSection(std::string_view section) {
    std::int64_t id = kRootSection;
    for (std::string_view level : SectionLevels(section)) {
      Statement find(statements_, "SELECT id FROM sections WHERE parent = ?1 AND name = ?2");
      if (find.Bind(1, id).Bind(2, level).Step() != SQLITE_ROW) return std::nullopt;
      id = find.Int(0);
    }
    return id;
  }

  // Inside a write transaction.
  std::optional<std::int64_t> EnsureSection(std::string_view section) {
    std::int64_t id = kRootSection;
    for (std::string_view level : SectionLevels(section)) {
      Statement add(statements_, "INSERT OR IGNORE INTO sections (parent, name) VALUES (?1, ?2)");
      if (!add.Bind(1, id).Bind(2, level).Run()) return std::nullopt;
      Statement find(statements_, "SELECT id FROM sections WHERE parent = ?1 AND name = ?2");
      if (find.Bind(1, id).Bind(2, level).Step() != SQLITE_ROW) return std::nullopt;
      id = find.Int(0);
    }
    return id;
  }

  std::int32_t Count(std::string_view section, const char* sql) {
    const std::optional<std::int64_t> id = FindSection(section);
    if (!id) return 0;
    Statement count(statements_, sql);
    return count.Bind(1, *id).Step() == SQLITE_ROW ? static_cast<std::int32_t>(count.Int(0)) : 0;
  }

  std::optional<std::string> NameAt(std::string_view section, std::int32_t index, const char* sql) {
    if (index < 0) return std::nullopt;
    const std::optional<std::int64_t> id = FindSection(section);
    if (!id) return std::nullopt;
    Statement name(statements_, sql);
    if (name.Bind(1, *id).Bind(2, std::int64_t{index}).Step() != SQLITE_ROW) return std::nullopt;
    return name.Text(0);
  }

  Connection connection_;
  sqlite3* db_;
  StatementCache statements_{db_};
  std::string file_;
  SettingsReport report_;
  bool reported_ = false;
};

std::string Describe(sqlite3* db, const std::string& what) {
  return what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
}

// journal_mode answers the mode in force: anything but "wal" means the
// durability promises cannot be kept. Switching takes a lock the busy
// timeout does not wait for, so a host starting beside another retries.
bool SwitchToWal(sqlite3* db, std::string& error, int& code) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  for (;;) {
    Statement wal(db, "PRAGMA journal_mode = WAL");
    const int step = wal.Step();
    if (step == SQLITE_ROW) {
      if (wal.Text(0) == "wal") return true;
      code = SQLITE_ERROR;
      error = "cannot use write-ahead logging";
      return false;
    }
    code = sqlite3_extended_errcode(db);
    const int primary = code & 0xff;
    if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) ||
        std::chrono::steady_clock::now() >= deadline) {
      error = primary == SQLITE_NOTADB ? "not a settings database" : sqlite3_errmsg(db);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The settings name the user's sites and files: only the user may read
// them. Missing folders are made 0700, the settings folder is narrowed to
// 0700 and its files to 0600, also when an older run made them wider.
void MakePrivateFolders(const std::filesystem::path& directory) {
  std::filesystem::path level;
  for (const std::filesystem::path& part : directory) {
    level /= part;
    if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
  chmod(directory.c_str(), 0700);
}

// SQLite gives its -wal and -shm files the mode of the database file, so
// the database is made first, private, and old files are narrowed. Paths,
// not descriptors: closing a descriptor of an open database would drop the
// POSIX locks another connection of this process holds on it.
void MakePrivateFiles(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const std::string path = file.string() + suffix;
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0) {
      chmod(path.c_str(), info.st_mode & 0700);
    }
  }
}

// Why a database could not be used. `damaged`: the file holds a broken
// SQLite database, which may be moved aside.
struct OpenFailure {
  bool damaged = false;
  std::string error;    // what the user is told when the store is unavailable
  std::string finding;  // what is broken, in SQLite's words
};

// Gives up on the database open on `db`. A damaged one is closed without
// the checkpoint that would write its journal into it, so that it moves
// aside as it was found.
void Refuse(sqlite3* db, const std::filesystem::path& file, int code, std::string error, std::string finding,
            OpenFailure& failure) {
  failure.damaged = IsDamageCode(code) && LooksLikeSqlite(file);
  failure.error = std::move(error);
  failure.finding = std::move(finding);
  if (failure.damaged) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens `file` in WAL mode, checked and with the schema in place.
Connection OpenDatabase(const std::filesystem::path& file, OpenFailure& failure) {
  MakePrivateFiles(file);
  sqlite3* opened = nullptr;
  int code =
      sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, FaultVfsName());
  Connection db(opened);
  if (code != SQLITE_OK) {
    failure = {false, Describe(db.get(), "cannot open " + file.string()), {}};
    return nullptr;
  }
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  std::string problem;
  if (!SwitchToWal(db.get(), problem, code)) {
    Refuse(db.get(), file, code, file.string() + ": " + problem, sqlite3_errmsg(db.get()), failure);
    return nullptr;
  }
  if (std::optional<std::string> finding = QuickCheckFinding(db.get(), code)) {
    Refuse(db.get(), file, code, file.string() + ": " + *finding, *finding, failure);
    return nullptr;
  }
  if (!Exec(db.get(), "PRAGMA synchronous = FULL") || !Exec(db.get(), "BEGIN IMMEDIATE") ||
      !Exec(db.get(), kSchema) || !Exec(db.get(), "COMMIT")) {
    code = sqlite3_extended_errcode(db.get());
    std::string finding = sqlite3_errmsg(db.get());
    Exec(db.get(), "ROLLBACK");
    Refuse(db.get(), file, code, "cannot prepare " + file.string() + ": " + finding, finding, failure);
    return nullptr;
  }
  return db;
}

std::string DamageNotice(const std::filesystem::path& file, const std::filesystem::path& moved,
                         const std::string& finding) {
  return "the settings file " + file.string() + " was damaged (" + finding + "); it was moved to " +
         moved.string() + " and the settings start empty";
}

}  // namespace

std::unique_ptr<SettingsStore> OpenSqliteSettings(const std::filesystem::path& directory, std::string& error,
                                                  SettingsReport report) {
  MakePrivateFolders(directory);
  const SettingsFolderLock lock(directory, kBusyTimeoutMs);
  const std::filesystem::path file = directory / "settings.db";
  OpenFailure failure;
  Connection db = OpenDatabase(file, failure);
  if (!db && failure.damaged) {
    std::string moveError;
    const std::optional<std::filesystem::path> moved =
        MoveDamagedAside(file, platform::system::SecondsSinceEpoch(), moveError);
    if (!moved) {
      error = file.string() + " is damaged (" + failure.finding + ") and cannot be moved aside: " + moveError;
      return nullptr;
    }
    if (report) report(DamageNotice(file, *moved, failure.finding));
    db = OpenDatabase(file, failure);
  }
  if (!db) {
    error = failure.error;
    return nullptr;
  }
  return std::make_unique<SqliteSettings>(std::move(db), file.string(), std::move(report));
}

}  // namespace platform::host
