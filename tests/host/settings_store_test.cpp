// The settings store's contract: values by index in write order,
// subsections, deletes, any UTF-16 text, and what survives a reopen.
#include "platform/host/settings/settings_store.h"

#include <sys/stat.h>

#include <fstream>

#include "platform/host/host_strings.h"
#include "tests/host/host_test_support.h"

namespace {

using platform::host::OpenSqliteSettings;
using platform::host::SettingsStore;

// Each test gets its own empty folder, and every Open within one test reaches the same database.
// That lets a test close and reopen the store, or hold two at once.
class SettingsStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<SettingsStore> Open() {
    std::string error;
    auto store = OpenSqliteSettings(folder_.path(), error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }

  // Walks the indexes from 0 up to the count. A gap in the numbering would make value() throw and
  // fail the test, so this checks that indexes are contiguous as well as their order.
  std::vector<std::string> Names(SettingsStore& store, const std::string& section) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < store.CountValues(section); ++i)
      names.push_back(store.ValueNameAt(section, i).value());
    return names;
  }

  host_test::TemporaryFolder folder_;
};

TEST_F(SettingsStoreTest, ValuesAreNumberedInWriteOrder) {
  auto store = Open();
  // Written in an order that is not the sorted one, so sorting by name would give 10, 20, 30 and
  // fail the first check.
  for (const char* name : {"30", "10", "20"})
    ASSERT_TRUE(store->WriteValue("SharePoint\\RecentFile", name, u"x"));
  EXPECT_EQ(Names(*store, "SharePoint\\RecentFile"), (std::vector<std::string>{"30", "10", "20"}));

  // Writing a value again replaces its data and makes it the newest.
  ASSERT_TRUE(store->WriteValue("SharePoint\\RecentFile", "30", u"again"));
  EXPECT_EQ(Names(*store, "SharePoint\\RecentFile"), (std::vector<std::string>{"10", "20", "30"}));
  EXPECT_EQ(store->ReadValue("SharePoint\\RecentFile", "30"), u"again");
  // Three values have the indexes 0 to 2; both the index just past the end and a negative one read
  // as no value.
  EXPECT_EQ(store->ValueNameAt("SharePoint\\RecentFile", 3), std::nullopt);
  EXPECT_EQ(store->ValueNameAt("SharePoint\\RecentFile", -1), std::nullopt);
}

TEST_F(SettingsStoreTest, SectionsNestByBackslashAndListSubsectionsInCreationOrder) {
  auto store = Open();
  // Only the backslash separates levels, so the slashes of the address stay within one section
  // name. The b address is written before the a address to tell creation order from alphabetical
  // order.
  ASSERT_TRUE(
      store->WriteValue("SharePoint\\Sites\\https://b.example", "1@Docs", u"https://b.example/Docs/"));
  ASSERT_TRUE(
      store->WriteValue("SharePoint\\Sites\\https://a.example", "1@Docs", u"https://a.example/Docs/"));
  ASSERT_TRUE(store->WriteValue("SharePoint\\Sites", "1@https://a.example", u"https://a.example"));

  // Nothing was written to this section directly: it exists as the parent of Sites. The count
  // covers direct children only, so the two sites below Sites do not add to it.
  EXPECT_EQ(store->CountSections("SharePoint"), 1);
  EXPECT_EQ(store->CountSections("SharePoint\\Sites"), 2);
  EXPECT_EQ(store->SectionNameAt("SharePoint\\Sites", 0), "https://b.example");
  EXPECT_EQ(store->SectionNameAt("SharePoint\\Sites", 1), "https://a.example");
  EXPECT_EQ(store->SectionNameAt("SharePoint\\Sites", 2), std::nullopt);
  // A section's values are its own, not its subsections'.
  EXPECT_EQ(store->CountValues("SharePoint\\Sites"), 1);
  EXPECT_EQ(store->CountValues("SharePoint"), 0);
}

TEST_F(SettingsStoreTest, MissingSectionsReadAsEmpty) {
  auto store = Open();
  EXPECT_EQ(store->CountValues("SharePoint\\Nothing"), 0);
  EXPECT_EQ(store->CountSections("SharePoint\\Nothing"), 0);
  EXPECT_EQ(store->ReadValue("SharePoint\\Nothing", "a"), std::nullopt);
  // Deleting from a section that does not exist returns false, the same answer as for a value
  // already gone.
  EXPECT_FALSE(store->DeleteValue("SharePoint\\Nothing", "a"));
  // Reading did not create the section.
  EXPECT_EQ(store->CountSections("SharePoint"), 0);
}

TEST_F(SettingsStoreTest, DeleteRemovesOnlyThatValue) {
  auto store = Open();
  for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(store->WriteValue("S", name, u"v"));
  EXPECT_TRUE(store->DeleteValue("S", "b"));
  EXPECT_FALSE(store->DeleteValue("S", "b"));
  // The indexes close up after a delete: c moves from 2 to 1.
  EXPECT_EQ(Names(*store, "S"), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(store->ReadValue("S", "b"), std::nullopt);
}

TEST_F(SettingsStoreTest, AnyUtf16TextComesBackUnchanged) {
  // The empty text must come back as an empty string, not as a missing value. The unpaired
  // surrogate has no valid UTF-8 form, so a strict conversion on the way would lose it. The text
  // with a NUL is built with its length, 4 + 1 + 3 = 8, because the constructor would otherwise
  // stop at the NUL.
  const std::u16string texts[] = {
      u"",
      u"plain",
      u"Zürich – 東京",
      u"\U0001F4C4 document",
      std::u16string(1, char16_t{0xD800}) + u"unpaired",  // kept as it was given
      std::u16string(u"with\0nul", 8),
      std::u16string(5000, u'x'),
  };
  {
    // The inner scope closes this store before the next one opens, so the texts are read back from
    // the database and not from anything the first store held in memory.
    auto store = Open();
    int i = 0;
    for (const auto& text : texts) ASSERT_TRUE(store->WriteValue("Texts", std::to_string(i++), text));
  }
  auto store = Open();
  int i = 0;
  for (const auto& text : texts) EXPECT_EQ(store->ReadValue("Texts", std::to_string(i++)), text) << i;
}

TEST_F(SettingsStoreTest, NamesAreBoundNotSpliced) {
  auto store = Open();
  // Spliced into a statement, the quote would end the string literal and the rest would run as
  // SQL. It serves as both section and value name, so both have to be bound; the later reads show
  // that the table is still there.
  const std::string hostile = "x'); DROP TABLE setting_values; --";
  ASSERT_TRUE(store->WriteValue(hostile, hostile, u"v"));
  ASSERT_TRUE(store->WriteValue("Other", "kept", u"v"));
  EXPECT_EQ(store->ReadValue(hostile, hostile), u"v");
  EXPECT_EQ(store->ReadValue("Other", "kept"), u"v");
}

// Statements are kept between calls: one left unreset would hold an old
// snapshot, so a later read would miss the other store's writes and a
// later write would be refused as busy.
TEST_F(SettingsStoreTest, ReadsAndWritesSeeAnotherStoreOnTheSameFolder) {
  auto first = Open();
  auto second = Open();
  ASSERT_TRUE(first->WriteValue("SharePoint\\Sites\\x", "a", u"1"));
  // A read that finds a row, one that finds none and a walk over the names: the first store has
  // used each of these before the second store writes.
  EXPECT_EQ(first->ReadValue("SharePoint\\Sites\\x", "a"), u"1");
  EXPECT_EQ(first->ReadValue("SharePoint\\Sites\\x", "missing"), std::nullopt);
  EXPECT_EQ(Names(*first, "SharePoint\\Sites\\x"), (std::vector<std::string>{"a"}));

  ASSERT_TRUE(second->WriteValue("SharePoint\\Sites\\x", "a", u"2"));
  ASSERT_TRUE(second->WriteValue("SharePoint\\Sites\\x", "b", u"3"));
  EXPECT_EQ(first->ReadValue("SharePoint\\Sites\\x", "a"), u"2");
  EXPECT_EQ(Names(*first, "SharePoint\\Sites\\x"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(first->CountSections("SharePoint\\Sites"), 1);

  // The first store writes after the second has committed, so it must start from the current
  // contents. Deleting a then leaves b and c, seen from the other side.
  ASSERT_TRUE(first->WriteValue("SharePoint\\Sites\\x", "c", u"4"));
  EXPECT_TRUE(first->DeleteValue("SharePoint\\Sites\\x", "a"));
  EXPECT_EQ(second->ReadValue("SharePoint\\Sites\\x", "c"), u"4");
  EXPECT_EQ(Names(*second, "SharePoint\\Sites\\x"), (std::vector<std::string>{"b", "c"}));
}

TEST_F(SettingsStoreTest, GarbageDatabaseIsRefusedAndLeftAlone) {
  const auto file = folder_.path() / "settings.db";
  const std::string garbage(4096, '\x5a');
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the store tries to open it.
  std::ofstream(file, std::ios::binary) << garbage;
  std::string error;
  EXPECT_EQ(OpenSqliteSettings(folder_.path(), error), nullptr);
  EXPECT_FALSE(error.empty());
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

// Looks at the path itself, not at the target of a symbolic link, and keeps only the permission
// bits so that they compare directly with 0700 or 0600.
unsigned ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// The store names the user's sites and files: nobody else may read it,
// whatever the umask, and folders and files an older run left open are
// closed.
TEST_F(SettingsStoreTest, FolderAndFilesArePrivate) {
  // The umask belongs to the whole process, so the old one is kept and put back at the end. Under
  // 022, default creation would give 0755 folders and 0644 files, so the private modes checked
  // below must come from the store.
  const mode_t previous = umask(022);
  struct Case {
    const char* name;
    bool existedOpen;
  };
  for (const Case c : {Case{"new", false}, Case{"left open", true}}) {
    SCOPED_TRACE(c.name);
    const auto parent = folder_.path() / c.name;
    const auto directory = parent / "config" / "varnex";
    if (c.existedOpen) {
      std::filesystem::create_directories(directory);
      // The mode is set explicitly because what creation gives depends on the umask; chmod does
      // not.
      chmod(directory.c_str(), 0755);
      // SQLite takes an empty file for a new database, so these open normally and only their modes
      // differ from the first case.
      for (const char* file : {"settings.db", "settings.db-wal", "settings.db-shm"}) {
        std::ofstream(directory / file);
        chmod((directory / file).c_str(), 0644);
      }
    }
    std::string error;
    auto store = OpenSqliteSettings(directory, error);
    ASSERT_NE(store, nullptr) << error;
    // The write makes SQLite create its -wal and -shm files. The store stays open during the
    // checks, because closing the last connection normally removes both.
    ASSERT_TRUE(store->WriteValue("SharePoint\\Sites", "1@http://sp", u"http://sp"));
    EXPECT_EQ(ModeOf(directory), 0700u);
    // Checked only where the store had to create the parent folder itself; in the other case the
    // test made it.
    if (!c.existedOpen) {
      EXPECT_EQ(ModeOf(parent / "config"), 0700u);
    }
    for (const char* file : {"settings.db", "settings.db-wal", "settings.db-shm"}) {
      EXPECT_EQ(ModeOf(directory / file), 0600u) << file;
    }
  }
  umask(previous);
}

// The base teardown resets the host's settings before the fixture's members are destroyed, so the
// store is closed by the time its folder is removed.
class SettingsTablesTest : public host_test::HostStateTest {
 protected:
  host_test::TemporaryFolder folder_;
};

TEST_F(SettingsTablesTest, HostSettingsEntriesReachTheStore) {
  using platform::host::HostByteString;
  using platform::host::HostWideString;
  // The functions are fetched before there is a store and used again after one is set, so they
  // have to look up the store at each call.
  auto write = Host<int(const char*, const char*, const char16_t*)>(20, 47);
  auto read = Host<int(const char*, const char*, HostWideString*)>(20, 50);
  auto count = Host<std::int32_t(const char*)>(20, 51);
  auto nameAt = Host<int(const char*, std::int32_t, HostByteString*)>(20, 52);
  auto erase = Host<void(const char*, const char*)>(20, 54);

  // Without a store every call fails or reads empty.
  EXPECT_EQ(write("S", "a", u"1"), 0);
  EXPECT_EQ(count("S"), 0);

  std::string error;
  state().settings = OpenSqliteSettings(folder_.path(), error);
  ASSERT_NE(state().settings, nullptr) << error;
  EXPECT_EQ(write("SharePoint\\LastEnterLocation", "100", u"https://x.example/"), 1);
  EXPECT_EQ(count("SharePoint\\LastEnterLocation"), 1);
  HostByteString name;
  ASSERT_EQ(nameAt("SharePoint\\LastEnterLocation", 0, &name), 1);
  EXPECT_EQ(name.value, "100");
  HostWideString value;
  ASSERT_EQ(read("SharePoint\\LastEnterLocation", "100", &value), 1);
  EXPECT_EQ(value.value, u"https://x.example/");
  erase("SharePoint\\LastEnterLocation", "100");
  // The erase function returns nothing, so its effect is checked by the read and the name lookup
  // both answering 0.
  EXPECT_EQ(read("SharePoint\\LastEnterLocation", "100", &value), 0);
  EXPECT_EQ(nameAt("SharePoint\\LastEnterLocation", 0, &name), 0);
}

TEST_F(SettingsTablesTest, RecentGroupsKeepTheirLimit) {
  using OpenFn = int (*)(const char16_t*);
  auto registerGroup = Host<int(const char*, const char16_t*, void*, const char16_t*, std::int32_t)>(20, 87);
  auto add = Host<void(const char*, const char16_t*, const char16_t*, const char16_t*, OpenFn, std::int32_t)>(
      20, 89);
  auto clear = Host<void(const char*)>(20, 90);
  // This entry reports the host-wide limit; the group registered below gets a limit of its own, 3.
  EXPECT_EQ(Host<std::int32_t()>(20, 101)(), state().recentLimit);

  ASSERT_EQ(registerGroup("SharePoint", u".pdf", nullptr, u"SharePoint", 3), 1);
  OpenFn open = [](const char16_t*) { return 1; };
  // Four additions to a group limited to 3: the oldest, a, drops out, and b, c and d remain with
  // the oldest in front.
  for (const char16_t* address : {u"a", u"b", u"c", u"d"})
    add("SharePoint", address, address, address, open, 0);
  ASSERT_EQ(state().recentGroups.size(), 1u);
  const auto& items = state().recentGroups[0].items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items.front().address, u"b");
  clear("SharePoint");
  // Clearing removes the items but keeps the group registered, so it can still be reached at index
  // 0.
  EXPECT_TRUE(state().recentGroups[0].items.empty());
  // Items for a group nobody registered go nowhere.
  add("Other", u"a", u"a", u"a", open, 0);
  EXPECT_EQ(state().recentGroups.size(), 1u);
}

}  // namespace
