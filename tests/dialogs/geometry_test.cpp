// Dialog units to client pixels, and the compaction moves dialogs make:
// hide a section, move what follows up by its height, shrink the dialog.
#include "platform/dialogs/geometry.h"

#include <gtest/gtest.h>

#include "platform/dialogs/dialog.h"
#include "tests/dialogs/backend_scope.h"
#include "tests/dialogs/test_module.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;

// Across, pixels are units * 7 / 4; down, units * 15 / 8. Width and height come from the rounded
// edges, not from converting the size. For {13, 37, 260, 198} the top is 69.375 -> 69 and the
// bottom 235 * 15 / 8 = 440.625 -> 441, so the height is 372, where 198 units converted alone
// would give 371.
TEST(DialogUnitsTest, ConvertsEdgesWithTahoma9BaseUnits) {
  struct Case {
    DialogUnitRect units;
    PixelRect pixels;
  };
  // 4 x 8 dialog units are 7 x 15 pixels; each edge is rounded on its own.
  const Case cases[] = {
      {{0, 0, 4, 8}, {0, 0, 7, 15}},
      {{14, 14, 42, 8}, {25, 26, 73, 15}},    // 24.5 -> 25, 26.25 -> 26, right 98, bottom 41.25 -> 41
      {{14, 92, 59, 8}, {25, 173, 103, 15}},  // 172.5 rounds up
      {{13, 37, 260, 198}, {23, 69, 455, 372}},
      {{0, 0, 263, 210}, {0, 0, 460, 394}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DialogUnitsToPixels(c.units, kTahoma9BaseUnits), c.pixels)
        << c.units.x << "," << c.units.y << "," << c.units.width << "," << c.units.height;
  }
  EXPECT_EQ(BaseUnitsForFont(u"Tahoma", 9), kTahoma9BaseUnits);
  // A smaller font shrinks the same template: 260 units across are 390 pixels here, against 455
  // with Tahoma 9.
  EXPECT_EQ(BaseUnitsForFont(u"Tahoma", 8), (DialogBaseUnits{6, 13}));
}

// The check-in dialog's compaction for libraries without minor versions.
class CompactingCheckIn : public Dialog {
 public:
  explicit CompactingCheckIn(bool compact) : Dialog(kCheckInTemplate, TestModule()), compact_(compact) {}
  // Stays 0 when the dialog is not compacted; public so that the test can read it after DoModal.
  int distance = 0;

 protected:
  bool OnInitDialog() override {
    CheckDlgButton(1020, true);
    if (compact_) {
      // Measured before anything moves: afterwards 1010 stands where 1019 does, and the distance
      // would be 0.
      distance = VerticalDistance(1019, 1010);
      ShrinkHeightBy(distance);
      // A negative offset moves up. OK and Cancel have to be listed too, since shrinking the
      // dialog does not bring them along.
      MoveControlsBy({1010, 1013, 1011, 1012, kIdOk, kIdCancel}, 0, -distance);
      HideControls({1019, 1014, 1023, 1020, 1021, 1022});
      // Moves the check mark from 1020 to 1021. Both are hidden by now, but their state still
      // shows in the view.
      CheckDlgButton(1021, true);
      CheckDlgButton(1020, false);
    }
    return Dialog::OnInitDialog();
  }

 private:
  bool compact_;
};

// Runs the same template twice, uncompacted and compacted, and uses the first view as the
// reference for the second. No actions are queued, so both dialogs end with cancel.
TEST(CompactionTest, CheckInWithoutMinorVersionsLosesTheVersionSection) {
  ScriptedBackendScope backend;
  CompactingCheckIn full(false);
  CompactingCheckIn compact(true);
  EXPECT_EQ(full.DoModal(), kResultCancel);
  EXPECT_EQ(compact.DoModal(), kResultCancel);
  // Stops the test here if a view is missing, before the two are indexed below.
  ASSERT_EQ(backend->dialogsShown().size(), 2u);
  const DialogView& before = backend->dialogsShown()[0];
  const DialogView& after = backend->dialogsShown()[1];

  // 78 dialog units between the two headings: tops 26 and 173.
  EXPECT_EQ(compact.distance, 147);
  EXPECT_EQ(before.client.height, 394);
  EXPECT_EQ(after.client.height, 394 - 147);
  EXPECT_EQ(after.client.width, before.client.width);
  for (std::uint32_t moved : {1010u, 1013u, 1011u, 1012u, 1u, 2u}) {
    // The rectangle holds a size rather than a bottom edge, so changing the top alone moves it
    // without resizing it.
    PixelRect expected = before.Find(moved)->rect;
    expected.top -= 147;
    EXPECT_EQ(after.Find(moved)->rect, expected) << moved;
    EXPECT_TRUE(after.Find(moved)->visible) << moved;
  }
  for (std::uint32_t hidden : {1019u, 1014u, 1023u, 1020u, 1021u, 1022u}) {
    EXPECT_TRUE(before.Find(hidden)->visible) << hidden;
    EXPECT_FALSE(after.Find(hidden)->visible) << hidden;
  }
  EXPECT_EQ(after.Find(1021)->checked, true);
  EXPECT_EQ(after.Find(1020)->checked, false);
  // The moved OK button stays inside the shrunken client area.
  EXPECT_LE(after.Find(kIdOk)->rect.bottom(), after.client.height);
}

class CompactingBrowser : public Dialog {
 public:
  CompactingBrowser() : Dialog(kBrowserTemplate, TestModule()) {}
  int distance = 0;

 protected:
  bool OnInitDialog() override {
    distance = VerticalDistance(1073, 1074);
    // The row goes up over 1073, which stays where it is. The distance has to be taken first,
    // because 1074 is one of the controls moved.
    MoveControlsBy({1074, 1054, kIdOk, kIdCancel}, 0, -distance);
    ShrinkHeightBy(distance);
    return true;
  }
};

TEST(CompactionTest, OpenBrowserMovesTheFilterRowUpByTwentyUnits) {
  ScriptedBackendScope backend;
  CompactingBrowser browser;
  browser.DoModal();
  // If no dialog was shown, at() throws and the test fails, where [] would read past the end.
  const DialogView& view = backend->dialogsShown().at(0);
  // Tops of 245 and 265 units become 459.375 -> 459 and 496.875 -> 497, so twenty units, 37.5
  // pixels, come out as 38.
  EXPECT_EQ(browser.distance, 38);  // tops 459 and 497
  EXPECT_EQ(view.client.height, 533 - 38);
  EXPECT_EQ(view.Find(1074)->rect.top, 497 - 38);
  EXPECT_EQ(view.Find(1054)->rect.top, 493 - 38);
  EXPECT_EQ(view.Find(kIdOk)->rect.top, 491 - 38);
  EXPECT_EQ(view.Find(1073)->rect.top, 459);  // hidden and not moved
  EXPECT_FALSE(view.Find(1073)->visible);
  // 260 units wide from x 13: edges 23 and 478.
  EXPECT_EQ(view.Find(1037)->rect.width, 455);
}

TEST(CompactionTest, MissingControlsAreSkipped) {
  ScriptedBackendScope backend;
  class Probe : public Dialog {
   public:
    Probe() : Dialog(kCheckInTemplate, TestModule()) {}
    // Starts at -1 so that the 0 expected below must come from VerticalDistance.
    int distance = -1;

   protected:
    // The template has no control 4242: the distance to it is 0, and hiding or moving it must do
    // no harm.
    bool OnInitDialog() override {
      distance = VerticalDistance(1019, 4242);
      HideControls({4242});
      MoveControlsBy({4242}, 0, 5);
      return true;
    }
  } probe;
  probe.DoModal();
  EXPECT_EQ(probe.distance, 0);
}

}  // namespace
}  // namespace dialogs_test
