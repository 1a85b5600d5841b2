// The names `run` takes when a person's spelling is not exact: the keys in
// another case, and the nearest label for a mistyped one.
#include "host/runnable_names.h"

#include <gtest/gtest.h>

namespace {

using platform::host::UiModel;

// A "SharePoint" menu (item Checkin "&Check In", item "Check &Out") and a
// SHARE tab whose element is spelled "Check in".
class RunnableNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::host::Menu* menu = ui_.menus.Make();
    ui_.menuBar.menus.push_back({menu, u"&SharePoint", "SPServer"});
    for (const auto& [name, label] : {std::pair{"Checkin", u"&Check In"}, std::pair{"", u"Check &Out"}}) {
      platform::host::MenuItem* item = ui_.menuItems.Make();
      item->name = name;
      item->label = label;
      ui_.InsertMenuItem(*menu, *item, -1);
    }
    platform::host::RibbonCategory* tab = ui_.categories.Make();
    tab->name = "Share";
    tab->title = u"SHARE";
    ui_.ribbon.categories.push_back(tab);
    platform::host::RibbonPanel* panel = ui_.panels.Make();
    panel->title = u"SharePoint Integration";
    tab->panels.push_back(panel);
    platform::host::RibbonElement* element = ui_.elements.Make();
    element->label = u"Check in";
    element->parent = panel;
    panel->elements.push_back(element);
  }

  UiModel ui_;
};

TEST_F(RunnableNamesTest, KeysInAnotherCaseNameOneItemOrListTheMatches) {
  struct Case {
    const char* typed;
    bool ribbon;
    std::vector<std::string> spellings;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"check out", true, {"Check Out"}, {"SharePoint>Check Out"}},
      {"CHECKIN", true, {"Checkin"}, {"SharePoint>Check In"}},  // by its name
      {"\"sharepoint\" > \"check in\"", true, {"SharePoint>Check In"}, {"SharePoint>Check In"}},
      {"check in", false, {"Check In"}, {"SharePoint>Check In"}},
      {"check in",
       true,
       {"Check In", "Check in"},
       {"SharePoint>Check In", "SHARE>SharePoint Integration>Check in"}},
      {"check", true, {}, {}},
      {"", true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.ribbon ? " (ribbon)" : ""));
    const varnex::CaseFreeMatches matches = varnex::MatchIgnoringCase(ui_, c.typed, c.ribbon);
    EXPECT_EQ(matches.spellings, c.spellings);
    EXPECT_EQ(matches.paths, c.paths);
  }
}

TEST_F(RunnableNamesTest, TheNearestLabelOfAMistypedName) {
  struct Case {
    const char* typed;
    const char* meant;  // "" for none
  } cases[] = {
      {"chekin", "Check In"},  // the menu's and the tab's spelling count as one
      {"SharePoint>chek out", "Check Out"},
      {"Check In", ""},  // a match, not a mistake
      {"bogus", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto meant = varnex::NearestRunnable(ui_, c.typed, true);
    EXPECT_EQ(meant.value_or(""), c.meant);
  }
}

}  // namespace
