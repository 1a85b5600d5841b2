/*
 * Drives RecentFileStore against the fake settings and checks both places where a recent file
 * shows up: the stored values, named by the clock's seconds and kept oldest first, and the items
 * given to the host's group, newest first. Add writes a value, drops what it replaces or what
 * exceeds the host's limit, and then refreshes the group; Refresh alone rebuilds the group from
 * the stored values. Tests call At before each Add because the time becomes the value's name.
 */
#include "plugin/shell/recent_file_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/module_resources.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/shell/app_event_handlers.h"
#include "plugin/shell/host_entry.h"
#include "tests/stores/stores_fixture.h"

namespace tarnwick {
namespace {

// The digits are ASCII, so widening them one by one is enough: 3 gives an address ending in
// file3.pdf.
std::u16string FileAddress(int number) {
  const std::string digits = std::to_string(number);
  return u"https://sp.example.com/sites/team/Docs/file" + std::u16string(digits.begin(), digits.end()) +
         u".pdf";
}

class RecentFileStoreTest : public StoresTest {
 protected:
  // Follows the order in which the host received the items since the last clear, newest first.
  std::vector<std::u16string> HostAddresses() {
    std::vector<std::u16string> addresses;
    for (const auto& item : fake().items) addresses.push_back(item.address);
    return addresses;
  }
  // Follows write order, so the oldest address comes first, the reverse of HostAddresses.
  std::vector<std::u16string> StoredAddresses() {
    std::vector<std::u16string> addresses;
    for (const auto& value : fake().ValuesOf(kRecentFileSection)) addresses.push_back(value.second);
    return addresses;
  }
};

TEST_F(RecentFileStoreTest, SameFileTwiceLeavesOneEntryTheNewest) {
  RecentFileStore store;
  At(100);
  ASSERT_TRUE(store.Add(FileAddress(1), false));
  At(101);
  ASSERT_TRUE(store.Add(FileAddress(2), false));
  At(102);
  ASSERT_TRUE(store.Add(FileAddress(1), false));

  // The second visit to file 1 is written as 102 and its old value 100 is deleted, which leaves
  // file 2 as the older entry.
  EXPECT_EQ(fake().NamesOf(kRecentFileSection), (std::vector<std::string>{"101", "102"}));
  EXPECT_EQ(HostAddresses(), (std::vector<std::u16string>{FileAddress(1), FileAddress(2)}));
}

TEST_F(RecentFileStoreTest, DuplicatesStayWhenAllowed) {
  RecentFileStore store;
  At(100);
  store.Add(FileAddress(1), true);
  At(101);
  store.Add(FileAddress(1), true);
  EXPECT_EQ(StoredAddresses(), (std::vector<std::u16string>{FileAddress(1), FileAddress(1)}));
}

TEST_F(RecentFileStoreTest, TheLimitDropsTheOldestOnlyOnceReached) {
  fake().recentLimit = 4;
  RecentFileStore store;
  for (int number = 1; number <= 4; ++number) {
    At(100 + number);
    store.Add(FileAddress(number), false);
  }
  // Four entries at a limit of four are all kept; only the fifth Add pushes out file 1.
  EXPECT_EQ(StoredAddresses().size(), 4u);

  At(105);
  store.Add(FileAddress(5), false);
  EXPECT_EQ(StoredAddresses(),
            (std::vector<std::u16string>{FileAddress(2), FileAddress(3), FileAddress(4), FileAddress(5)}));
  EXPECT_EQ(HostAddresses(),
            (std::vector<std::u16string>{FileAddress(5), FileAddress(4), FileAddress(3), FileAddress(2)}));
}

TEST_F(RecentFileStoreTest, RefusedWriteChangesNothing) {
  fake().recentLimit = 2;
  RecentFileStore store;
  At(100);
  store.Add(FileAddress(1), false);
  At(101);
  store.Add(FileAddress(2), false);
  fake().refuseAllWrites = true;
  At(102);
  // This Add would replace the value 100, and the section is already at its limit of 2. Both old
  // values survive only if nothing is deleted before the new value is written.
  EXPECT_FALSE(store.Add(FileAddress(1), false));
  EXPECT_EQ(fake().NamesOf(kRecentFileSection), (std::vector<std::string>{"100", "101"}));
  EXPECT_EQ(store.entries().size(), 2u);
}

TEST_F(RecentFileStoreTest, RefreshShowsTheHighestNumberedValuesNewestFirst) {
  // The names run from 101 to 106, so with a limit of 3 the host gets 106, 105 and 104.
  for (int number = 1; number <= 6; ++number)
    fake().Put(kRecentFileSection, std::to_string(100 + number), FileAddress(number));
  fake().recentLimit = 3;
  RecentFileStore store;
  store.Refresh();

  EXPECT_EQ(store.entries().size(), 3u);
  EXPECT_EQ(HostAddresses(), (std::vector<std::u16string>{FileAddress(6), FileAddress(5), FileAddress(4)}));
  for (const auto& item : fake().items) {
    EXPECT_EQ(item.group, "SharePoint");
    EXPECT_EQ(item.argument, item.address);
    // The host is given the HostUserEntry wrapper's Call, not OpenUrlHandler itself.
    EXPECT_EQ(item.open, &HostUserEntry<&OpenUrlHandler>::Call);
    EXPECT_EQ(item.zero, 0);
  }

  fake().recentLimit = 5;
  // The limit is read again here. Five items can appear only because the refresh at limit 3 left
  // the older values in the settings.
  store.OnRecentFilesChanged();
  EXPECT_EQ(store.maxCount(), 5);
  EXPECT_EQ(fake().items.size(), 5u);
}

TEST_F(RecentFileStoreTest, EmptySectionLeavesTheHostGroupAlone) {
  RecentFileStore store;
  store.Refresh();
  // With nothing stored, Refresh returns before it registers or clears the group, so no empty
  // group appears in the host.
  EXPECT_TRUE(fake().registrations.empty());
  EXPECT_EQ(fake().groupClears, 0);
  EXPECT_FALSE(store.registered());
}

TEST(RecentItemDisplayTextTest, RibbonShowsNameAndFolderClassicShowsNumberAndName) {
  struct Case {
    const char16_t* address;
    int number;
    bool ribbon;
    const char16_t* display;
  };
  // Ribbon text is the file name, a line break and the folder; classic text is the number, a space
  // and the name. An address that does not end in .pdf, in either case, has an empty name, and the
  // ribbon then shows the whole address as the folder. Escapes are decoded as UTF-8: %25%20
  // becomes a percent sign and a space, and the two bytes %C3%A9 become one letter.
  const Case cases[] = {
      {u"https://sp.example.com/sites/team/Docs/Plan.PDF", 1, true,
       u"Plan.PDF\nhttps://sp.example.com/sites/team/Docs/"},
      {u"https://sp.example.com/sites/team/Docs/Plan.pdf", 3, false, u"3 Plan.pdf"},
      {u"https://sp.example.com/sites/team/page.aspx", 1, true,
       u"\nhttps://sp.example.com/sites/team/page.aspx"},
      {u"https://sp.example.com/sites/team/page.aspx", 12, false, u"12 "},
      {u"https://sp/My%20Docs/100%25%20Plan%20%232.pdf", 1, true, u"100% Plan #2.pdf\nhttps://sp/My Docs/"},
      {u"https://sp/Docs/R%C3%A9sum%C3%A9.pdf", 2, false, u"2 R\u00e9sum\u00e9.pdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(RecentItemDisplayText(c.address, c.number, c.ribbon), c.display);
}

TEST_F(RecentFileStoreTest, HostItemsCarryTheDisplayTextOfTheHostKind) {
  fake().Put(kRecentFileSection, "100", FileAddress(1));
  fake().Put(kRecentFileSection, "101", FileAddress(2));
  state().usesRibbon = false;
  RecentFileStore store;
  store.Refresh();
  ASSERT_EQ(fake().items.size(), 2u);
  // Numbers count from the newest entry, so file2, stored as 101, gets 1.
  EXPECT_EQ(fake().items[0].display, u"1 file2.pdf");
  EXPECT_EQ(fake().items[1].display, u"2 file1.pdf");

  state().usesRibbon = true;
  // The same store formats its items anew, so a change of host kind takes effect at the next
  // refresh.
  store.Refresh();
  ASSERT_EQ(fake().items.size(), 2u);
  EXPECT_EQ(fake().items[0].display, u"file2.pdf\nhttps://sp.example.com/sites/team/Docs/");
}

TEST_F(RecentFileStoreTest, GroupIsRegisteredOnceWithTheEditionsImageInRibbonHosts) {
  struct Case {
    bool ribbon;
    const char* title;
    bool expectImage;
  };
  const Case cases[] = {
      {true, "Varnex TalvoPDF", true}, {true, "Varnex Reader", true}, {false, "Varnex TalvoPDF", false}};
  for (const Case& c : cases) {
    // Resets the fake for each case, so registrations[0] and releasedBitmaps[0] belong to the case
    // at hand.
    stores_test::InstallFakeSettings(tables_);
    state().usesRibbon = c.ribbon;
    state().title = c.title;
    RecentFileStore store;
    At(100);
    store.Add(FileAddress(1), false);
    At(101);
    store.Add(FileAddress(2), false);

    // Two Adds, each with its own refresh, still register the group once.
    ASSERT_EQ(fake().registrations.size(), 1u) << c.title;
    const stores_test::RecentGroupRegistration& group = fake().registrations[0];
    EXPECT_EQ(group.group, "SharePoint");
    EXPECT_EQ(group.extension, u".pdf");
    EXPECT_EQ(group.title, u"SharePoint");
    EXPECT_EQ(group.ten, 10);
    EXPECT_TRUE(store.registered());
    if (!c.expectImage) {
      EXPECT_EQ(group.image, nullptr);
      continue;
    }
    ASSERT_NE(group.image, nullptr);
    // Given back once the host has it.
    EXPECT_EQ(fake().releasedBitmaps, std::vector<const void*>{group.image});
    const std::uint32_t expected =
        std::string(c.title) == "Varnex TalvoPDF" ? res::kPngRecentGroupEditor : res::kPngRecentGroupReader;
    const auto resource = platform::system::FindModuleResource(
        res::ModuleInstance(), platform::system::ResourceType::kPng, expected);
    ASSERT_TRUE(resource);
    const auto* bytes = static_cast<const std::uint8_t*>(resource->data);
    // Compares the bytes recorded at release, because the bitmap itself has been given back by
    // now. They tell the two editions' images apart.
    EXPECT_EQ(fake().releasedBitmapBytes[0], std::vector<std::uint8_t>(bytes, bytes + resource->size))
        << c.title;
  }
}

TEST_F(RecentFileStoreTest, RefusedRegistrationIsTriedAgain) {
  fake().refuseGroupRegistration = true;
  RecentFileStore store;
  At(100);
  store.Add(FileAddress(1), false);
  EXPECT_FALSE(store.registered());
  EXPECT_EQ(fake().registrations.size(), 2u);  // by Add, then by its refresh

  fake().refuseGroupRegistration = false;
  store.Refresh();
  EXPECT_TRUE(store.registered());
  store.Refresh();
  // Refused attempts are recorded too: two from Add, one successful from the first Refresh, and
  // none from the second because the group is registered by then.
  EXPECT_EQ(fake().registrations.size(), 3u);
}

}  // namespace
}  // namespace tarnwick
