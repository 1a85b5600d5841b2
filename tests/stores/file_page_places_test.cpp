// The SharePoint place's site entries on the host's file pages: each known
// site listed once on the Open and the Save As page, however it became
// known and however often it is connected again.
#include "plugin/shell/file_page_places.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plugin/shell/site_store.h"
#include "tests/stores/stores_fixture.h"

namespace tarnwick {
namespace {

constexpr char16_t kSite[] = u"https://sp.example.com";
constexpr char16_t kFolder[] = u"https://sp.example.com/sites/demo/Shared%20Documents/";

class FilePagePlacesTest : public StoresTest {
 protected:
  // The site entries' names of each file page, Open first.
  std::vector<std::vector<std::string>> Entries() const {
    std::vector<std::vector<std::string>> pages;
    for (const char* name : {platform::host::kOpenFilePage, platform::host::kSaveAsFilePage}) {
      std::vector<std::string>& names = pages.emplace_back();
      if (const platform::host::FilePage* page = platform::host::CurrentHostState().ui->FindFilePage(name)) {
        for (const platform::host::SiteEntry& entry : page->entries) names.push_back(entry.name);
      }
    }
    return pages;
  }
};

TEST_F(FilePagePlacesTest, EachConnectedSiteIsListedOnceOnBothPages) {
  using Steps = std::function<void(SiteStore&, CFilePageUIPainter&)>;
  const std::vector<std::string> listed = {"https://sp.example.com"};
  struct Case {
    const char* name;
    Steps steps;
    std::vector<std::vector<std::string>> entries;
  };
  const std::vector<Case> cases = {
      {"added through the place",
       [](SiteStore& sites, CFilePageUIPainter& painter) {
         sites.AddSite(kSite);
         painter.AddSitePages(kSite);
       },
       {listed, listed}},
      {"connected again",
       [](SiteStore& sites, CFilePageUIPainter& painter) {
         sites.AddSite(kSite);
         painter.AddSitePages(kSite);
         painter.AddSitePages(kSite);
       },
       {listed, listed}},
      // Opening one of its files makes a site known, and records its folder.
      {"known from an opened file",
       [](SiteStore& sites, CFilePageUIPainter&) {
         sites.AddSite(kSite);
         sites.AddRecentFolder(kSite, u"Shared Documents", kFolder);
       },
       {listed, listed}},
      {"known from a file, then added through the place",
       [](SiteStore& sites, CFilePageUIPainter& painter) {
         sites.AddSite(kSite);
         sites.AddRecentFolder(kSite, u"Shared Documents", kFolder);
         sites.AddRecentFolder(kSite, u"Shared Documents", kFolder);
         painter.AddSitePages(kSite);
       },
       {listed, listed}},
      {"a folder of a site never connected",
       [](SiteStore& sites, CFilePageUIPainter&) {
         sites.AddRecentFolder(kSite, u"Shared Documents", kFolder);
       },
       {{}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::host::ResetHostModels(platform::host::CurrentHostState());
    fake() = stores_test::FakeSettings();
    SiteStore sites;
    CFilePageUIPainter painter(sites);
    c.steps(sites, painter);
    EXPECT_EQ(Entries(), c.entries);
    EXPECT_EQ(painter.pages.size(), c.entries.front().size() * 2);
  }
}

}  // namespace
}  // namespace tarnwick
