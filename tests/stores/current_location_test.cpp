/*
 * Checks how a document or folder address becomes a recorded folder of a known site.
 * CurrentLocation works on a SiteStore, which keeps its data in the fake settings, and gets the
 * active document's address from a callback. Record takes an address directly, while
 * TakeActiveDocument asks the callback; the tests then read the result from the location itself or
 * by walking the store's folders.
 */
#include "plugin/shell/current_location.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugin/shell/site_store.h"
#include "tests/stores/stores_fixture.h"

namespace tarnwick {
namespace {

constexpr char16_t kSite[] = u"https://sp.example.com";
const std::string kFolders = "SharePoint\\Sites\\https://sp.example.com";

class CurrentLocationTest : public StoresTest {
 protected:
  void SetUp() override {
    StoresTest::SetUp();
    sites_ = std::make_unique<SiteStore>();
    sites_->AddSite(kSite);
    // The store has to exist before the location that works on it. The callback reads activeUrl_
    // at the time of the call, so a test can change the address after SetUp.
    location_ = std::make_unique<CurrentLocation>(*sites_, [this] { return activeUrl_; });
  }
  void TearDown() override {
    // Taken down in reverse: the location before its store, and both before the base class cleans
    // up.
    location_.reset();
    sites_.reset();
    StoresTest::TearDown();
  }

  // The only folder recorded: (name, address).
  std::pair<std::u16string, std::u16string> OnlyFolder() {
    // An empty pair means that the site or its folder was not found, which then fails the caller's
    // comparison.
    if (!sites_->ResetFolders(kSite) || !sites_->NextFolder()) return {};
    // Name and address are taken before the next call to NextFolder, because that moves the
    // store's position.
    auto folder = std::make_pair(sites_->CurrentFolderName(), sites_->CurrentFolderAddress());
    EXPECT_FALSE(sites_->NextFolder());
    return folder;
  }

  std::unique_ptr<SiteStore> sites_;
  std::unique_ptr<CurrentLocation> location_;
  // No value stands for an active document that no session holds.
  std::optional<std::u16string> activeUrl_;
};

TEST_F(CurrentLocationTest, RecordsTheFolderAnAddressNames) {
  struct Case {
    const char16_t* address;
    const char16_t* name;
    const char16_t* folder;
  };
  // A last segment ending in .pdf, in either case, is dropped as the document, while notes.txt
  // stays as a folder. For the name, 100%25%20%232 decodes to 100% #2; in the address é is written
  // as its UTF-8 bytes, %C3%A9. Doubled or absent end slashes both come out as one.
  const Case cases[] = {
      // Kept as requested, so that it names the same folder when browsed
      // again; named by its decoded segment.
      {u"https://sp.example.com/sites/team/Shared%20Documents/Report.PDF", u"Shared Documents",
       u"https://sp.example.com/sites/team/Shared%20Documents/"},
      {u"https://sp.example.com/sites/team/100%25%20%232/a.pdf", u"100% #2",
       u"https://sp.example.com/sites/team/100%25%20%232/"},
      {u"https://sp.example.com/sites/team/Résumés/a.pdf", u"Résumés",
       u"https://sp.example.com/sites/team/R%C3%A9sum%C3%A9s/"},
      {u"https://sp.example.com/sites/team/Docs//", u"Docs", u"https://sp.example.com/sites/team/Docs/"},
      {u"https://sp.example.com/sites/team/Docs", u"Docs", u"https://sp.example.com/sites/team/Docs/"},
      {u"https://sp.example.com", u"sp.example.com", u"https://sp.example.com/"},
      {u"https://sp.example.com/sites/team/notes.txt", u"notes.txt",
       u"https://sp.example.com/sites/team/notes.txt/"},
  };
  for (const Case& c : cases) {
    // Each row starts with empty settings, or OnlyFolder would find the folders of earlier rows.
    // The store is then rebuilt and its site added again.
    stores_test::InstallFakeSettings(tables_);
    sites_ = std::make_unique<SiteStore>();
    sites_->AddSite(kSite);
    CurrentLocation location(*sites_, {});
    EXPECT_TRUE(location.Record(c.address));
    EXPECT_EQ(location.site(), kSite);
    EXPECT_EQ(OnlyFolder(), std::make_pair(std::u16string(c.name), std::u16string(c.folder)));
  }
}

TEST_F(CurrentLocationTest, AddressesOfNoKnownSiteRecordNothing) {
  // Counted after SetUp, whose own writes must not matter. Refused writes are counted too, so an
  // equal number shows that none was even tried. The first address differs from the site only in
  // its port.
  const int writesBefore = fake().writes;
  for (const char16_t* address : {u"https://sp.example.com:8443/sites/team/report.pdf",
                                  u"https://other.example.com/sites/team/report.pdf", u"not an address"}) {
    EXPECT_FALSE(location_->Record(address));
    EXPECT_EQ(location_->site(), u"");
  }
  EXPECT_EQ(fake().writes, writesBefore);
  EXPECT_EQ(sites_->CountFolders(kSite), 0u);
}

TEST_F(CurrentLocationTest, TakesTheActiveDocumentOnlyWhenASessionHoldsIt) {
  EXPECT_FALSE(location_->TakeActiveDocument());
  EXPECT_EQ(location_->activeUrl(), u"");

  activeUrl_ = u"https://sp.example.com/sites/team/Docs/plan.pdf";
  EXPECT_TRUE(location_->TakeActiveDocument());
  EXPECT_EQ(location_->FolderAddress(), u"https://sp.example.com/sites/team/Docs/");
  EXPECT_EQ(location_->FolderName(), u"Docs");

  activeUrl_.reset();
  EXPECT_FALSE(location_->TakeActiveDocument());
  // A failed take returns false but keeps the last address, so callers have to go by the return
  // value and not by activeUrl.
  EXPECT_EQ(location_->activeUrl(), u"https://sp.example.com/sites/team/Docs/plan.pdf");

  CurrentLocation withoutSource(*sites_, {});
  EXPECT_FALSE(withoutSource.TakeActiveDocument());
}

}  // namespace
}  // namespace tarnwick
