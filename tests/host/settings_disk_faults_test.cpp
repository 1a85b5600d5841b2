// Settings writes meet the local disk's fault seam: whichever write or sync
// of a settings write fails, the write answers false, the user hears of the
// first such failure with the file and the reason, what was there before
// is intact, and once the disk is well again writes are kept.
#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/host/settings/settings_store.h"
#include "platform/system/local_disk.h"
#include "tests/host/host_test_support.h"

namespace {

using platform::host::OpenSqliteSettings;
using platform::host::SettingsStore;
using platform::system::DiskFault;
using platform::system::DiskStep;

struct FaultCase {
  const char* name;
  DiskFault fault;
  const char* reason;  // a part of the report
  friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
};

// One settings write makes a log header, and a frame header and a page per
// changed page, then one sync: the table fails each kind of call.
const FaultCase kFaultCases[] = {
    {"first write, disk full", {DiskStep::kWrite, 1, ENOSPC}, "the disk is full"},
    {"second write, disk full", {DiskStep::kWrite, 2, ENOSPC}, "the disk is full"},
    {"third write, input/output error", {DiskStep::kWrite, 3, EIO}, "disk I/O error"},
    {"sync, disk full", {DiskStep::kSync, 1, ENOSPC}, "the disk is full"},
    {"sync, input/output error", {DiskStep::kSync, 1, EIO}, "disk I/O error"},
};

std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string answer = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
      answer = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    sqlite3_finalize(check);
  }
  sqlite3_close_v2(db);
  return answer;
}

class SettingsDiskFaultTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  void TearDown() override { platform::system::ArmDiskFault({}); }

  std::unique_ptr<SettingsStore> Open() {
    std::string error;
    auto store = OpenSqliteSettings(folder_.path(), error,
                                    [this](const std::string& text) { reports_.push_back(text); });
    EXPECT_NE(store, nullptr) << error;
    return store;
  }

  host_test::TemporaryFolder folder_;
  std::vector<std::string> reports_;
};

TEST_P(SettingsDiskFaultTest, AFailedWriteIsToldOnceAndKeepsWhatWasThere) {
  const FaultCase& row = GetParam();
  const std::string file = (folder_.path() / "settings.db").string();
  auto store = Open();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->WriteValue("SharePoint\\Sites", "1@https://a.example", u"https://a.example"));
  ASSERT_TRUE(store->WriteValue("SharePoint\\RecentFile", "1", u"https://a.example/x.pdf"));

  platform::system::ArmDiskFault(row.fault);
  EXPECT_FALSE(store->WriteValue("SharePoint\\RecentFile", "2", std::u16string(3000, u'y')));
  EXPECT_TRUE(platform::system::DiskFaultFired()) << "the write did not go through the seam";
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_NE(reports_[0].find(file), std::string::npos) << reports_[0];
  EXPECT_NE(reports_[0].find(row.reason), std::string::npos) << reports_[0];

  // A second failure of the same run is not told again.
  platform::system::ArmDiskFault({row.fault.step, 1, row.fault.errnoValue});
  EXPECT_FALSE(store->DeleteValue("SharePoint\\RecentFile", "1"));
  EXPECT_EQ(reports_.size(), 1u);

  platform::system::ArmDiskFault({});
  EXPECT_EQ(store->ReadValue("SharePoint\\RecentFile", "1"), u"https://a.example/x.pdf");
  EXPECT_EQ(store->ReadValue("SharePoint\\Sites", "1@https://a.example"), u"https://a.example");
  ASSERT_TRUE(store->WriteValue("SharePoint\\RecentFile", "3", u"https://a.example/z.pdf"));
  store.reset();

  EXPECT_EQ(IntegrityCheck(file), "ok");
  auto reopened = Open();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->ReadValue("SharePoint\\RecentFile", "1"), u"https://a.example/x.pdf");
  EXPECT_EQ(reopened->ReadValue("SharePoint\\RecentFile", "3"), u"https://a.example/z.pdf");
  EXPECT_EQ(reopened->ReadValue("SharePoint\\Sites", "1@https://a.example"), u"https://a.example");
  EXPECT_EQ(reports_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(DiskFaults, SettingsDiskFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
