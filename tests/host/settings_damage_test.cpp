// A settings database found damaged at start-up: the user is told once,
// the file (with its journal) moves aside byte for byte under a name that
// takes nothing over, and a fresh store keeps what is written after. Files
// that are not damaged stay where they are, as does a file that is not a
// database at all.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/settings/damaged_database.h"
#include "platform/host/settings/settings_store.h"
#include "platform/system/clock.h"
#include "tests/host/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::host::OpenSqliteSettings;
using platform::host::SettingsStore;

// The damaged copies take their names from this fixed time, so a test can work out the exact file
// name. LocalTime formats it in the machine's time zone, which is why no date is spelled out in
// the tests.
constexpr std::int64_t kNow = 1718000000;
// SQLite numbers pages from 1, so offset kPage is the start of page 2 and 2 * kPage the start of
// page 3. Page 1, with the file header, ends at kPage.
constexpr std::size_t kPage = 4096;

// A file that is not there reads as an empty string. The tests use this for a log that only some
// cases have.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Overwrites `bytes.size()` bytes at `offset`, keeping the rest.
void Patch(const fs::path& path, std::size_t offset, const std::string& bytes) {
  // Opening for both reading and writing keeps the existing bytes; with std::ios::out alone the
  // file would be emptied first.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string LocalTime(const char* format) {
  const auto seconds = static_cast<std::time_t>(kNow);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// Matches anywhere in the name, so moved journals count as copies too. Sorted because a directory
// is listed in no particular order.
std::vector<std::string> DamagedCopies(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".damaged-") != std::string::npos) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Commits one more value and leaves it in the write-ahead log, as a host
// that ended without closing the store does.
void LeaveCommitInLog(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // Closing the last connection would otherwise copy the log into the database and delete it, and
  // no live log would be left for the case.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  EXPECT_EQ(sqlite3_exec(db, "INSERT INTO setting_values VALUES (1, 'late', x'00', 1000)", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close_v2(db);
  ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

// What opening the store does with the file: moves it aside and starts afresh, opens it in place,
// or returns no store and an error.
enum class Outcome { kMovedAside, kKept, kRefused };

struct DamageCase {
  const char* name;
  void (*damage)(const fs::path& file);
  Outcome outcome;
  // googletest finds this by argument lookup and prints the case's name when a test fails, instead
  // of the raw bytes of the struct.
  friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
};

const DamageCase kDamageCases[] = {
    {"a page of the sections table, header intact",
     [](const fs::path& file) { Patch(file, kPage, std::string(kPage, '\xa5')); }, Outcome::kMovedAside},
    {"a page of an index, header intact",
     [](const fs::path& file) { Patch(file, 2 * kPage, std::string(kPage, '\xa5')); }, Outcome::kMovedAside},
    {"cut short inside the second page",
     [](const fs::path& file) { ASSERT_EQ(truncate(file.c_str(), kPage + 1000), 0); }, Outcome::kMovedAside},
    {"header fields garbled behind an intact name",
     [](const fs::path& file) { Patch(file, 16, std::string(8, '\x03')); }, Outcome::kMovedAside},
    {"a damaged page with a live write-ahead log beside it",
     [](const fs::path& file) {
       // The commit has to come first, while SQLite can still work with an undamaged file. The
       // patch then changes only the main file and leaves the log as it was written.
       LeaveCommitInLog(file);
       Patch(file, kPage, std::string(kPage, '\xa5'));
     },
     Outcome::kMovedAside},
    // Nothing is lost: SQLite ignores a log whose header does not check out.
    {"a garbage write-ahead log beside a sound file",
     [](const fs::path& file) { WriteAll(file.string() + "-wal", std::string(3 * kPage, '\x5c')); },
     Outcome::kKept},
    // What the store itself makes before SQLite writes the first page.
    {"an empty file", [](const fs::path& file) { WriteAll(file, ""); }, Outcome::kKept},
    // Not a database at all: refused as before, and not ours to move.
    {"a garbage header", [](const fs::path& file) { Patch(file, 0, std::string(100, '\x5a')); },
     Outcome::kRefused},
};

class SettingsDamageTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  // Set before any store is opened, so that a copy moved aside during the test is named after
  // kNow.
  void SetUp() override {
    platform::system::SetClockForTesting([] { return kNow; });
  }
  void TearDown() override { platform::system::SetClockForTesting({}); }

  fs::path file() const { return folder_.path() / "settings.db"; }

  // The callback holds `this`, so a store must not outlive the fixture. Reports collect over
  // several opens; a test clears them before the open it wants to judge.
  std::unique_ptr<SettingsStore> Open(std::string& error) {
    return OpenSqliteSettings(folder_.path(), error,
                              [this](const std::string& text) { reports_.push_back(text); });
  }

  // A store with a few sections and values over several pages, closed.
  void WriteEarlierSettings() {
    std::string error;
    auto store = Open(error);
    ASSERT_NE(store, nullptr) << error;
    // Forty sections with 60-character values push the file past three pages, which the test
    // checks before it does any damage.
    for (int i = 0; i < 40; ++i) {
      const std::string section = "SharePoint\\Sites\\https://site" + std::to_string(i) + ".example";
      ASSERT_TRUE(store->WriteValue(section, "1@Docs", std::u16string(60, u'd')));
    }
    ASSERT_TRUE(store->WriteValue("SharePoint\\RecentFile", "1", u"https://old.example/a.pdf"));
  }

  host_test::TemporaryFolder folder_;
  std::vector<std::string> reports_;
};

TEST_P(SettingsDamageTest, DamageIsToldOnceMovedAsideAndLaterWritesAreKept) {
  const DamageCase& row = GetParam();
  WriteEarlierSettings();
  // Pages 2 and 3 must exist in full, or a patch would lengthen the file instead of damaging it.
  ASSERT_GT(fs::file_size(file()), 3 * kPage);
  row.damage(file());
  // Both files are read before the store is opened again, since opening may move or change them.
  const std::string damaged = ReadAll(file());
  const std::string damagedLog = ReadAll(file().string() + "-wal");
  reports_.clear();

  std::string error;
  auto store = Open(error);
  if (row.outcome == Outcome::kRefused) {
    EXPECT_EQ(store, nullptr);
    EXPECT_NE(error.find(file().string() + ": not a settings database"), std::string::npos) << error;
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(ReadAll(file()), damaged);
    EXPECT_TRUE(DamagedCopies(folder_.path()).empty());
    return;
  }
  ASSERT_NE(store, nullptr) << error;

  if (row.outcome == Outcome::kKept) {
    // The streamed text is evaluated only when the check fails, and then there is a first report
    // to show.
    EXPECT_TRUE(reports_.empty()) << reports_.front();
    EXPECT_TRUE(DamagedCopies(folder_.path()).empty());
    // The emptied file has lost its earlier values, so only the case with a sound database can
    // read one back.
    if (!damaged.empty()) {
      EXPECT_EQ(store->ReadValue("SharePoint\\RecentFile", "1"), u"https://old.example/a.pdf");
    }
  } else {
    // The folder is new for each case, so the date alone is free and no time is added.
    const fs::path moved = folder_.path() / ("settings.db.damaged-" + LocalTime("%Y-%m-%d"));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find(file().string() + " was damaged"), std::string::npos) << reports_[0];
    EXPECT_NE(reports_[0].find("moved to " + moved.string()), std::string::npos) << reports_[0];
    EXPECT_EQ(ReadAll(moved), damaged) << "moved as it was found";
    if (!damagedLog.empty()) {
      EXPECT_EQ(ReadAll(moved.string() + "-wal"), damagedLog);
    }
    // The earlier store had forty sections here; none shows that the new one started empty.
    EXPECT_EQ(store->CountSections("SharePoint\\Sites"), 0);
  }

  ASSERT_TRUE(store->WriteValue("SharePoint\\RecentFile", "2", u"https://new.example/b.pdf"));
  // Closes the store before the second open, so the value read below comes from disk and not from
  // the live object.
  store.reset();
  reports_.clear();
  auto reopened = Open(error);
  ASSERT_NE(reopened, nullptr) << error;
  EXPECT_TRUE(reports_.empty()) << "told once, not at every start";
  EXPECT_EQ(reopened->ReadValue("SharePoint\\RecentFile", "2"), u"https://new.example/b.pdf");
}

INSTANTIATE_TEST_SUITE_P(DamageKinds, SettingsDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                           std::string name;
                           // googletest allows only letters, digits and underscores here, so "an
                           // empty file" becomes "an_empty_file". Case names must still differ
                           // after this.
                           for (const char* c = info.param.name; *c != '\0'; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// The damaged copy never takes the place of an earlier one, nor of any of
// its journals; the journals travel with it.
TEST(MoveDamagedAsideTest, TakesTheFirstFreeNameAndMovesTheJournals) {
  struct Case {
    const char* name;
    std::vector<std::string> taken;  // suffixes after "settings.db.damaged-"
    std::string expected;
  };
  const std::string day = LocalTime("%Y-%m-%d");
  const std::string time = day + LocalTime("-%H%M%S");
  // In the last case "-3" itself is free but its journal name is taken, so moving there would
  // overwrite that journal; the number goes on to "-4".
  const Case cases[] = {
      {"nothing taken", {}, day},
      {"the date taken", {day}, time},
      {"a journal of the date taken", {day + "-wal"}, time},
      {"date and time taken", {day, time}, time + "-2"},
      {"numbered ones taken", {day, time, time + "-2", time + "-3-journal"}, time + "-4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_test::TemporaryFolder folder;
    const fs::path file = folder.path() / "settings.db";
    WriteAll(file, "main");
    WriteAll(file.string() + "-wal", "log");
    WriteAll(file.string() + "-journal", "journal");
    // Each file already there holds its own suffix as content, so the check at the end can tell
    // whether it was overwritten.
    for (const std::string& taken : c.taken)
      WriteAll(folder.path() / ("settings.db.damaged-" + taken), taken);

    std::string error;
    const auto moved = platform::host::MoveDamagedAside(file, kNow, error);
    ASSERT_TRUE(moved) << error;
    EXPECT_EQ(moved->filename().string(), "settings.db.damaged-" + c.expected);
    EXPECT_EQ(ReadAll(*moved), "main");
    EXPECT_EQ(ReadAll(moved->string() + "-wal"), "log");
    EXPECT_EQ(ReadAll(moved->string() + "-journal"), "journal");
    // The empty suffix stands for the database itself: all three files must have been moved, not
    // copied.
    for (const char* suffix : {"", "-wal", "-journal"}) EXPECT_FALSE(fs::exists(file.string() + suffix));
    for (const std::string& taken : c.taken) {
      EXPECT_EQ(ReadAll(folder.path() / ("settings.db.damaged-" + taken)), taken) << "overwritten";
    }
  }
}

}  // namespace
