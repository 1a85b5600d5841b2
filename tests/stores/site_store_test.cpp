/*
 * Tests SiteStore, which keeps sites as values named time@address and each site's folders as
 * values named time@name in a section of their own below the sites. New sites and folders are
 * written at once, while a renewed site time stays in memory until SaveAll or the store's
 * destruction. Loading also tidies the settings, dropping surplus folders and sites without
 * folders. Many tests therefore end one store's scope and open a second on the same fake, to see
 * what really reached the settings. A site must be known before folders can be added to it.
 */
#include "plugin/shell/site_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugin/shell/simple_observer.h"
#include "tests/stores/stores_fixture.h"

namespace tarnwick {
namespace {

constexpr char16_t kSite[] = u"https://sp.example.com";
// Full path of the folder section of kSite, in the form the fake uses as its key.
const std::string kFolders = "SharePoint\\Sites\\https://sp.example.com";

using FolderList = std::vector<std::pair<std::u16string, std::u16string>>;  // name, address

// Walks the folders from oldest to newest. The position lives in the store, so calling this in the
// middle of another folder walk restarts that walk. An unknown site gives an empty list, just like
// a site with no folders.
FolderList FoldersOf(SiteStore& store, const std::u16string& site) {
  FolderList folders;
  if (!store.ResetFolders(site)) return folders;
  while (store.NextFolder()) folders.emplace_back(store.CurrentFolderName(), store.CurrentFolderAddress());
  return folders;
}

std::u16string FolderAddress(int number) {
  const std::string digits = std::to_string(number);
  return u"https://sp.example.com/sites/f" + std::u16string(digits.begin(), digits.end()) + u"/";
}

class SiteStoreTest : public StoresTest {
 protected:
  // A site value and a folder section holding `folders` (name, address),
  // written one second apart from `firstTime`.
  void SeedSite(const std::string& site, std::int64_t firstTime, const FolderList& folders) {
    // Strings are widened and narrowed character by character here, so seeded sites and names must
    // be ASCII.
    fake().Put(kSitesSection, std::to_string(firstTime) + "@" + site,
               std::u16string(site.begin(), site.end()));
    std::int64_t time = firstTime;
    // Each folder gets the next second, so the list runs from oldest to newest: firstTime 200 with
    // a1 and a2 gives 200@a1 and 201@a2. An empty list writes no folder section, and a store drops
    // such a site when it loads.
    for (const auto& [name, address] : folders) {
      fake().Put(kSitesSection + std::string("\\") + site,
                 std::to_string(time++) + "@" + std::string(name.begin(), name.end()), address);
    }
  }
};

class RecordingObserver : public CSimpleObserver {
 public:
  // The base class registers the observer with the store, so tests need no AddObserver call.
  explicit RecordingObserver(SiteStore& store) : CSimpleObserver(store) {}
  void Update(const std::u16string& site) override { updates.push_back(site); }
  std::vector<std::u16string> updates;
};

TEST_F(SiteStoreTest, NewSiteIsWrittenAtOnceAndKnownSiteOnlyRenewsItsTime) {
  SiteStore store;
  At(1000);
  EXPECT_TRUE(store.AddSite(kSite));
  EXPECT_EQ(fake().ValuesOf(kSitesSection),
            (stores_test::FakeSettings::Values{{"1000@https://sp.example.com", kSite}}));
  EXPECT_TRUE(store.IsKnownSite(kSite));
  EXPECT_EQ(store.GetSiteAddress(kSite), kSite);

  At(2000);
  const int writesBefore = fake().writes;
  // False means that no new site was recorded, which is no failure for a known site. The new time
  // is only remembered, so the write count stays the same.
  EXPECT_FALSE(store.AddSite(kSite));
  EXPECT_EQ(fake().writes, writesBefore);
  store.SaveAll();
  // The time is part of the value's name, so renewing it means writing 2000@ and deleting 1000@;
  // one value must remain.
  EXPECT_EQ(fake().NamesOf(kSitesSection), std::vector<std::string>{"2000@https://sp.example.com"});
}

TEST_F(SiteStoreTest, RefusedSiteWriteChangesNothing) {
  SiteStore store;
  fake().refuseAllWrites = true;
  EXPECT_FALSE(store.AddSite(kSite));
  EXPECT_FALSE(store.IsKnownSite(kSite));
  EXPECT_EQ(store.CountSites(), 0u);
}

TEST_F(SiteStoreTest, FolderVisitedAgainMovesToTheNewestPlace) {
  SiteStore store;
  store.AddSite(kSite);
  At(100);
  ASSERT_TRUE(store.AddRecentFolder(kSite, u"A", u"https://sp.example.com/A/"));
  At(101);
  ASSERT_TRUE(store.AddRecentFolder(kSite, u"B", u"https://sp.example.com/B/"));
  At(102);
  ASSERT_TRUE(store.AddRecentFolder(kSite, u"A", u"https://sp.example.com/A/"));

  EXPECT_EQ(FoldersOf(store, kSite),
            (FolderList{{u"B", u"https://sp.example.com/B/"}, {u"A", u"https://sp.example.com/A/"}}));
  // The second visit to A creates 102@A and removes 100@A, which puts A behind B in age order.
  EXPECT_EQ(fake().NamesOf(kFolders), (std::vector<std::string>{"101@B", "102@A"}));
}

TEST_F(SiteStoreTest, SameFolderTwiceInOneSecondKeepsOneValue) {
  SiteStore store;
  store.AddSite(kSite);
  At(100);
  store.AddRecentFolder(kSite, u"A", u"https://sp.example.com/A/");
  // Both visits produce the name 100@A, so the second write lands on the existing value. Deleting
  // the old name afterwards, as for a visit at another time, would remove the folder altogether.
  store.AddRecentFolder(kSite, u"A", u"https://sp.example.com/A/");
  EXPECT_EQ(fake().NamesOf(kFolders), std::vector<std::string>{"100@A"});
  EXPECT_EQ(store.CountFolders(kSite), 1u);
}

TEST_F(SiteStoreTest, RefusedFolderWriteKeepsTheOldFolder) {
  SiteStore store;
  store.AddSite(kSite);
  At(100);
  store.AddRecentFolder(kSite, u"A", u"https://sp.example.com/A/");
  fake().refuseAllWrites = true;
  At(200);
  // The new value is written before the old one is deleted, so a refusal leaves 100@A in the
  // settings and in the store's list.
  EXPECT_FALSE(store.AddRecentFolder(kSite, u"A", u"https://sp.example.com/A/"));
  EXPECT_EQ(fake().NamesOf(kFolders), std::vector<std::string>{"100@A"});
  EXPECT_EQ(FoldersOf(store, kSite), (FolderList{{u"A", u"https://sp.example.com/A/"}}));
}

TEST_F(SiteStoreTest, FolderOfUnknownSiteIsNotRecorded) {
  SiteStore store;
  EXPECT_FALSE(store.AddRecentFolder(kSite, u"A", u"https://sp.example.com/A/"));
  EXPECT_EQ(fake().writes, 0);
}

TEST_F(SiteStoreTest, EleventhFolderDropsTheOldestWhenTheFoldersAreLoaded) {
  SiteStore store;
  store.AddSite(kSite);
  // All eleven folders are named f and differ only in address, so they must not be taken for
  // repeat visits to one folder.
  for (int number = 1; number <= 11; ++number) {
    At(100 + number);
    ASSERT_TRUE(store.AddRecentFolder(kSite, u"f", FolderAddress(number)));
  }
  const FolderList folders = FoldersOf(store, kSite);
  ASSERT_EQ(folders.size(), 10u);
  EXPECT_EQ(folders.front().second, FolderAddress(2));
  EXPECT_EQ(folders.back().second, FolderAddress(11));
  EXPECT_EQ(fake().ValuesOf(kFolders).size(), 10u);
  // The oldest folder is deleted from the settings as well, not just hidden from the list.
  EXPECT_FALSE(fake().Find(kFolders, "101@f"));
}

TEST_F(SiteStoreTest, OverfullFolderSectionLosesOneOldestPerLoad) {
  FolderList twelve;
  // The letters b to m keep the twelve names distinct.
  for (int number = 1; number <= 12; ++number)
    twelve.emplace_back(u"f" + std::u16string(1, u'a' + number), FolderAddress(number));
  SeedSite("https://sp.example.com", 100, twelve);
  {
    SiteStore store;
    // Loading twelve folders removes only the oldest, which leaves eleven. The walk on the next
    // line still begins with folder 2, so it does not trim a second time.
    EXPECT_EQ(store.CountFolders(kSite), 11u);
    EXPECT_EQ(FoldersOf(store, kSite).front().second, FolderAddress(2));
  }
  SiteStore next;
  // A fresh store loads again and removes folder 2, which brings the section down to the limit of
  // ten.
  EXPECT_EQ(next.CountFolders(kSite), 10u);
  EXPECT_EQ(fake().ValuesOf(kFolders).size(), 10u);
  EXPECT_EQ(FoldersOf(next, kSite).front().second, FolderAddress(3));
}

TEST_F(SiteStoreTest, SiteWithoutFolderSectionIsDroppedAtTheNextStart) {
  SeedSite("https://a.example.com", 100, {{u"a", u"https://a.example.com/a/"}});
  // Only the site value is written for b, with no folder section below it, and that alone makes
  // the load drop the site.
  fake().Put(kSitesSection, "101@https://b.example.com", u"https://b.example.com");
  {
    SiteStore store;
    EXPECT_TRUE(store.IsKnownSite(u"https://a.example.com"));
    EXPECT_FALSE(store.IsKnownSite(u"https://b.example.com"));
    EXPECT_EQ(store.SiteFor(u"https://b.example.com/x.pdf"), u"");
  }
  EXPECT_EQ(fake().NamesOf(kSitesSection), std::vector<std::string>{"100@https://a.example.com"});
}

// Deleting by index while the host renumbers would leave every other value.
TEST_F(SiteStoreTest, SaveAllReplacesEverySiteValueExactlyOnce) {
  const std::vector<std::string> sites = {"https://a.example.com", "https://b.example.com",
                                          "https://c.example.com", "https://d.example.com",
                                          "https://e.example.com"};
  std::int64_t time = 100;
  for (const std::string& site : sites) {
    // Each site needs a folder, or the load would drop it. The site times are 100, 110, 120, 130
    // and 140.
    SeedSite(site, time, {{u"root", std::u16string(site.begin(), site.end()) + u"/"}});
    time += 10;
  }
  {
    SiteStore store;
    ASSERT_EQ(store.CountSites(), 5u);
    // The save happens when the store is destroyed, also at 500. Only the touched sites b and c
    // may carry that time; the others must keep the times they were loaded with.
    At(500);
    store.TouchSite(u"https://b.example.com");
    store.TouchSite(u"https://c.example.com");
  }
  std::vector<std::string> names = fake().NamesOf(kSitesSection);
  // Sorted because the test does not depend on the order in which the save writes the values.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"100@https://a.example.com", "130@https://d.example.com",
                                             "140@https://e.example.com", "500@https://b.example.com",
                                             "500@https://c.example.com"}));
  EXPECT_EQ(fake().Find(kSitesSection, "500@https://c.example.com"), u"https://c.example.com");
}

TEST_F(SiteStoreTest, SiteForMatchesSchemeAndHostExactly) {
  SeedSite("https://sp.example.com", 100, {{u"root", u"https://sp.example.com/"}});
  SiteStore store;
  // A match needs the same scheme, host and port, with or without a path. Port 8443, http, a
  // longer host that merely begins with the known one, and the known host appearing inside a path
  // all give an empty string.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"https://sp.example.com/sites/team/Docs/report.pdf", kSite},
      {u"https://sp.example.com", kSite},
      {u"https://sp.example.com/", kSite},
      {u"https://sp.example.com:8443/sites/team/report.pdf", u""},
      {u"http://sp.example.com/sites/team/report.pdf", u""},
      {u"https://sp.example.com.evil.test/report.pdf", u""},
      {u"https://other.example.com/sp.example.com/", u""},
  };
  for (const auto& [address, site] : cases)
    EXPECT_EQ(store.SiteFor(address), site) << std::string(address.begin(), address.end());
}

TEST_F(SiteStoreTest, FolderNamesKeepEverythingAfterTheFirstAt) {
  // The stored name is 100@mail@team. Splitting at the first @ gives the time 100 and the folder
  // mail@team; splitting at the last would leave only team.
  SeedSite("https://sp.example.com", 100, {{u"mail@team", u"https://sp.example.com/mail@team/"}});
  SiteStore store;
  EXPECT_EQ(FoldersOf(store, kSite), (FolderList{{u"mail@team", u"https://sp.example.com/mail@team/"}}));
}

TEST_F(SiteStoreTest, NonAsciiFolderNamesSurviveTheEightBitNames) {
  SiteStore store;
  store.AddSite(kSite);
  At(100);
  store.AddRecentFolder(kSite, u"Dokumente \u00fcber", u"https://sp.example.com/Dokumente \u00fcber/");
  // A second store knows only what the settings hold, so the name must survive being encoded into
  // an 8-bit value name and decoded again.
  SiteStore next;
  EXPECT_EQ(FoldersOf(next, kSite),
            (FolderList{{u"Dokumente \u00fcber", u"https://sp.example.com/Dokumente \u00fcber/"}}));
}

TEST_F(SiteStoreTest, EnumeratesSitesInAddressOrderAndGoesOnAfterChanges) {
  // Site b is written first and is also the older one, so the expected order can come only from
  // sorting by address.
  SeedSite("https://b.example.com", 100, {{u"b", u"https://b.example.com/b/"}});
  SeedSite("https://a.example.com", 200,
           {{u"a1", u"https://a.example.com/1/"}, {u"a2", u"https://a.example.com/2/"}});
  SiteStore store;

  std::vector<std::u16string> sites;
  store.ResetSites();
  // After a reset the position is before the first site, so NextSite must be called before
  // CurrentSite has a value.
  EXPECT_EQ(store.CurrentSite(), u"");
  while (store.NextSite()) sites.push_back(store.CurrentSite());
  EXPECT_EQ(sites, (std::vector<std::u16string>{u"https://a.example.com", u"https://b.example.com"}));
  // Past the end the walk stays ended, and the current site is empty again.
  EXPECT_FALSE(store.NextSite());
  EXPECT_EQ(store.CurrentSite(), u"");

  // A folder recorded mid-walk is met once, after the current one.
  ASSERT_TRUE(store.ResetFolders(u"https://a.example.com"));
  EXPECT_EQ(store.CurrentFolderName(), u"");
  ASSERT_TRUE(store.NextFolder());
  EXPECT_EQ(store.CurrentFolderName(), u"a1");
  At(300);
  // Added while the walk stands on a1. The new folder is the newest and goes to the end, so a2 is
  // neither skipped nor repeated.
  store.AddRecentFolder(u"https://a.example.com", u"a3", u"https://a.example.com/3/");
  std::vector<std::u16string> rest;
  while (store.NextFolder()) rest.push_back(store.CurrentFolderName());
  EXPECT_EQ(rest, (std::vector<std::u16string>{u"a2", u"a3"}));
  EXPECT_EQ(store.CurrentFolderAddress(), u"");

  // A failed reset also leaves no earlier walk to continue, so NextFolder returns false.
  EXPECT_FALSE(store.ResetFolders(u"https://unknown.example.com"));
  EXPECT_FALSE(store.NextFolder());
  EXPECT_EQ(store.CountFolders(u"https://unknown.example.com"), 0u);
}

TEST_F(SiteStoreTest, ObserversHearOfRecordedFoldersUntilTheyAreDestroyed) {
  SiteStore store;
  store.AddSite(kSite);
  RecordingObserver first(store);
  // Held by pointer so that it can be destroyed while the store is still in use.
  auto second = std::make_unique<RecordingObserver>(store);

  store.AddRecentFolder(kSite, u"A", u"https://sp.example.com/A/");
  EXPECT_EQ(first.updates, std::vector<std::u16string>{kSite});
  EXPECT_EQ(second->updates, std::vector<std::u16string>{kSite});

  second.reset();
  store.AddRecentFolder(kSite, u"B", u"https://sp.example.com/B/");
  EXPECT_EQ(first.updates.size(), 2u);

  // A refused folder write is not announced, so the count stays at 2.
  fake().refuseAllWrites = true;
  store.AddRecentFolder(kSite, u"C", u"https://sp.example.com/C/");
  EXPECT_EQ(first.updates.size(), 2u);
}

TEST_F(SiteStoreTest, RemovingAnObserverTakesOnlyItsFirstOccurrence) {
  SiteStore store;
  store.AddSite(kSite);
  RecordingObserver observer(store);
  // The observer is now registered twice, once by its constructor and once here. One removal
  // leaves one registration and so exactly one update.
  store.AddObserver(&observer);
  store.RemoveObserver(&observer);
  store.AddRecentFolder(kSite, u"A", u"https://sp.example.com/A/");
  EXPECT_EQ(observer.updates.size(), 1u);
}

// Whichever write the host refuses, what the store shows is what a fresh
// load of the settings shows.
TEST_F(SiteStoreTest, StoreMirrorsTheSettingsWhicheverWriteFails) {
  // With write 1 refused the site never becomes known, so every folder is rejected and both lists
  // are empty. Later numbers hit a folder write or a write that follows it.
  for (int refused = 1; refused <= 6; ++refused) {
    stores_test::InstallFakeSettings(tables_);
    // Set after the install, which resets the fake and its write count.
    fake().refuseWriteNumber = refused;
    FolderList shown;
    {
      SiteStore store;
      At(100);
      store.AddSite(kSite);
      At(101);
      store.AddRecentFolder(kSite, u"A", u"https://sp.example.com/A/");
      At(102);
      store.AddRecentFolder(kSite, u"B", u"https://sp.example.com/B/");
      At(103);
      store.AddRecentFolder(kSite, u"A", u"https://sp.example.com/A/");
      At(104);
      store.AddRecentFolder(kSite, u"C", u"https://sp.example.com/C/");
      shown = FoldersOf(store, kSite);
    }
    // Lifted only after the first store is gone, so its closing save still ran under the refusal,
    // while the reload can write freely.
    fake().refuseWriteNumber = 0;
    SiteStore reloaded;
    EXPECT_EQ(FoldersOf(reloaded, kSite), shown) << "refused write " << refused;
  }
}

// The WebDAV mark lives in the site's folder section, is no folder, and a
// store from before it reads as SharePoint.
TEST_F(SiteStoreTest, WebDavMarkIsKeptBesideTheFolders) {
  SeedSite("https://sp.example.com", 100, {{u"Docs", FolderAddress(1)}});
  SeedSite("https://dav.example.com", 200, {{u"dav", u"https://dav.example.com/dav/"}});
  fake().Put("SharePoint\\Sites\\https://dav.example.com", kServerKindValue, kWebDavServerKind);
  {
    SiteStore store;
    EXPECT_FALSE(store.IsWebDavSite(kSite));
    EXPECT_TRUE(store.IsWebDavSite(u"https://dav.example.com"));
    // The section holds two values, the folder and the mark, but only the folder is counted and
    // listed.
    EXPECT_EQ(store.CountFolders(u"https://dav.example.com"), 1u);
    EXPECT_EQ(FoldersOf(store, u"https://dav.example.com"),
              (FolderList{{u"dav", u"https://dav.example.com/dav/"}}));
    EXPECT_FALSE(store.MarkWebDavSite(u"https://unknown.example.com", true));
    EXPECT_TRUE(store.MarkWebDavSite(kSite, true));
    // Clearing the mark deletes its value and stores no other kind, as the lookup after the scope
    // shows.
    EXPECT_TRUE(store.MarkWebDavSite(u"https://dav.example.com", false));
  }
  EXPECT_EQ(fake().Find(kFolders, kServerKindValue), kWebDavServerKind);
  EXPECT_EQ(fake().Find("SharePoint\\Sites\\https://dav.example.com", kServerKindValue), std::nullopt);
  SiteStore reloaded;
  EXPECT_TRUE(reloaded.IsWebDavSite(kSite));
  EXPECT_FALSE(reloaded.IsWebDavSite(u"https://dav.example.com"));
}

// Ten folders and the mark: the mark does not count towards the limit.
TEST_F(SiteStoreTest, WebDavMarkDoesNotCountAsAFolder) {
  FolderList ten;
  for (int number = 0; number < static_cast<int>(kMaxFoldersPerSite); ++number) {
    // One digit per name works only while the limit is at most ten.
    ten.emplace_back(u"f" + std::u16string(1, static_cast<char16_t>(u'0' + number)), FolderAddress(number));
  }
  SeedSite("https://sp.example.com", 100, ten);
  fake().Put(kFolders, kServerKindValue, kWebDavServerKind);
  SiteStore store;
  EXPECT_EQ(store.CountFolders(kSite), kMaxFoldersPerSite);
  // All eleven values remain. If the mark counted as a folder, the load would find the section
  // overfull and delete the oldest one.
  EXPECT_EQ(fake().NamesOf(kFolders).size(), kMaxFoldersPerSite + 1);
}

}  // namespace
}  // namespace tarnwick
