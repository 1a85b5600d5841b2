// How the windowed backend fits controls to their texts and to the
// platform: list columns shared out within the control, a closed combo at
// its style's height with its list as tall as the template, a label that
// our face makes too wide taking free room, and the close box of a dialog
// that waits on a window of its own.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTreeView>
#include <numeric>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/qt/qt_dialog_backend.h"
#include "platform/dialogs/qt/qt_dialog_window.h"
#include "platform/dialogs/qt/qt_text_fit.h"
#include "tests/dialogs/backend_under_test.h"
#include "tests/dialogs/recording_dialog.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;

// The expected widths follow one rule: a column whose need is within the even share keeps it, and
// the rest split what remains. For needs 300, 40 and 200 in 240 pixels the even share is 80, so 40
// is kept and the other two get 100 each. For 90, 300 and 60 the share is 80 again, 60 is kept,
// and 180 is left for two, so the need of 90 just fits.
TEST(ShareColumnsTest, EachColumnGetsItsNeedOrAnEvenShareOfWhatIsLeft) {
  struct Case {
    const char* what;
    std::vector<int> needs;
    int room;
    std::vector<int> widths;
  };
  const Case cases[] = {
      {"all fit: the last takes the rest", {50, 30, 20}, 150, {50, 30, 70}},
      {"exactly full", {50, 50}, 100, {50, 50}},
      {"one too wide: it takes what the other leaves", {40, 300}, 200, {40, 160}},
      {"the wide ones share evenly, the narrow keeps its need", {300, 40, 200}, 240, {100, 40, 100}},
      {"a need within the share is kept", {90, 300, 60}, 240, {90, 90, 60}},
      {"odd pixels go to the first of the sharers", {300, 300}, 101, {51, 50}},
      {"no room", {10, 20}, 0, {0, 0}},
      {"no columns", {}, 100, {}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    const std::vector<int> widths = qt::ShareColumns(each.needs, each.room);
    EXPECT_EQ(widths, each.widths);
    // With no columns the sum is 0 whatever the room, so only a non-empty row must fill the room
    // exactly.
    if (!each.needs.empty()) {
      EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), each.room);
    }
  }
}

RowView Row(std::vector<std::u16string> cells) {
  RowView row;
  row.cells = std::move(cells);
  return row;
}

// Builds a list under id 20, the id the tests look up. The long cell goes to column 2, "Modified
// By", whose width the tests vary. The row number uses i % 10 to stay a single digit, so row 10
// reads "1.0" again.
ControlView ListControl(PixelRect rect, int rows, const std::u16string& longCell) {
  ControlView list;
  list.id = 20;
  list.kind = ControlKind::kListView;
  list.rect = rect;
  list.visible = true;
  list.columns = {u"No.", u"Modified", u"Modified By", u"Size"};
  for (int i = 0; i < rows; ++i) {
    const std::u16string number = u"1." + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
    list.rows.push_back(Row({number, u"5/6/2024 08:15 AM", longCell, u"12"}));
  }
  return list;
}

// Each call takes a new instance number, the first being 5001, so no two views of this file share
// one. The client area is 640 by 480, and the control rectangles in the tests are chosen to lie
// inside it.
DialogView ViewWith(std::vector<ControlView> controls) {
  static std::uint64_t instance = 5000;
  DialogView view;
  view.instance = ++instance;
  view.templateId = 1220;
  view.client = {0, 0, 640, 480};
  view.controls = std::move(controls);
  return view;
}

// Handling a show or resize event can post further events, so one pass may leave the layout half
// done. The fixed number of rounds keeps the wait bounded.
void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

TEST(ListColumnsTest, ColumnsAreSizedToTheirContentWithinTheControl) {
  BackendUnderTest application(BackendKind::kWindow, {});
  struct Case {
    const char* what;
    PixelRect rect;
    int rows;
    std::u16string longCell;
  };
  const Case cases[] = {
      {"room for all", {10, 10, 600, 200}, 3, u"Alice Example"},
      {"a long name in a narrow list", {10, 10, 300, 200}, 3, u"TARNWICK\\a.person.with.a.long.account.name"},
      {"more rows than fit: the scroll bar takes its width", {10, 10, 600, 120}, 40, u"Alice Example"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    const DialogView view = ViewWith({ListControl(each.rect, each.rows, each.longCell)});
    qt::QtDialogWindow window(view, nullptr, [](const DialogAction&) {});
    // The columns are compared with the viewport's real width, so the window is shown and its
    // events handled before anything is measured.
    window.window()->show();
    Settle();
    auto* list = qobject_cast<QTreeView*>(window.ControlWidget(20));
    ASSERT_NE(list, nullptr);
    const std::vector<qt::ColumnFit> columns = qt::FitOfColumns(*list);
    ASSERT_EQ(columns.size(), 4u);
    int total = 0;
    bool anyCut = false;
    bool anySpare = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      total += columns[i].width;
      anyCut = anyCut || columns[i].width < columns[i].needed;
      // The last column takes what is left when all fit; any other spare room is a fault.
      if (i + 1 < columns.size()) anySpare = anySpare || columns[i].width > columns[i].needed;
    }
    // Within the control: no horizontal scrolling, nothing left unused.
    EXPECT_EQ(total, list->viewport()->width());
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    // A column may be narrower than its need only when no column before the last has pixels to
    // spare; both at once would mean the room was shared out badly.
    EXPECT_FALSE(anyCut && anySpare);
    // The expectation is read from the row's description: only "a long name in a narrow list"
    // contains "narrow". Rewording a description can therefore change what its row expects.
    EXPECT_EQ(anyCut, std::string(each.what).find("narrow") != std::string::npos);
  }
}

// Both lists have the same rectangle and two rows, so only the longer name can widen column 2. The
// same window is kept, and Sync has to bring in the new rows and lead to a new measurement.
TEST(ListColumnsTest, NewRowsAreMeasuredAgain) {
  BackendUnderTest application(BackendKind::kWindow, {});
  DialogView view = ViewWith({ListControl({10, 10, 600, 200}, 2, u"Al")});
  qt::QtDialogWindow window(view, nullptr, [](const DialogAction&) {});
  window.window()->show();
  Settle();
  auto* list = qobject_cast<QTreeView*>(window.ControlWidget(20));
  ASSERT_NE(list, nullptr);
  const int before = qt::FitOfColumns(*list)[2].width;
  view.controls[0] = ListControl({10, 10, 600, 200}, 2, u"Someone With A Much Longer Name");
  window.Sync(view);
  Settle();
  const std::vector<qt::ColumnFit> after = qt::FitOfColumns(*list);
  EXPECT_GT(after[2].width, before);
  EXPECT_GE(after[2].width, after[2].needed);
}

// The rectangle's height stands for the dropped-down list, not the closed combo. At least one
// entry is required, because the first row is marked selected through front().
ControlView DropDownControl(PixelRect rect, int entries) {
  ControlView combo;
  combo.id = 19;
  combo.kind = ControlKind::kDropDownList;
  combo.rect = rect;
  combo.visible = true;
  for (int i = 0; i < entries; ++i)
    combo.rows.push_back(Row({u"Entry " + std::u16string(1, static_cast<char16_t>(u'A' + i))}));
  combo.rows.front().selected = true;
  return combo;
}

TEST(DropDownTest, ClosedAtTheStyleHeightDroppedAsTallAsTheTemplate) {
  BackendUnderTest application(BackendKind::kWindow, {});
  struct Case {
    const char* what;
    int templateHeight;
    int entries;
    bool allRowsShown;
  };
  // Twelve rows cannot fit in 56 pixels, so the list must scroll; three rows need far less than
  // 400, so the scroll bar has no range.
  const Case cases[] = {
      {"a short template: the list scrolls", 56, 12, false},
      {"a tall template: the list is no taller than its rows", 400, 3, true},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    const DialogView view = ViewWith({DropDownControl({20, 30, 180, each.templateHeight}, each.entries)});
    qt::QtDialogWindow window(view, nullptr, [](const DialogAction&) {});
    window.window()->show();
    Settle();
    auto* combo = qobject_cast<QComboBox*>(window.ControlWidget(19));
    ASSERT_NE(combo, nullptr);
    // Position and width come straight from the view's rectangle; only the height is replaced by
    // the style's own.
    EXPECT_EQ(combo->geometry(), QRect(20, 30, 180, combo->sizeHint().height()));
    EXPECT_LT(combo->height(), each.templateHeight);

    combo->showPopup();
    Settle();
    QWidget* popup = combo->view()->window();
    // If the list were inside the dialog's window, the checks below would measure the dialog
    // instead of the popup.
    ASSERT_NE(popup, window.window());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_LE(popup->height(), each.templateHeight);
    // However short the template is, at least one whole row must be readable.
    EXPECT_GE(combo->view()->viewport()->height(), combo->view()->sizeHintForRow(0));
    // The point (0, height) is the first pixel row below the closed combo, so the popup must open
    // directly beneath it without gap or overlap.
    EXPECT_EQ(popup->geometry().top(), combo->mapToGlobal(QPoint(0, combo->height())).y());
    EXPECT_EQ(combo->view()->verticalScrollBar()->maximum() == 0, each.allRowsShown);
    // Closes the popup before the window that owns the combo is destroyed at the end of the round.
    combo->hidePopup();
  }
}

ControlView Control(std::uint32_t id, ControlKind kind, std::u16string text, PixelRect rect) {
  ControlView control;
  control.id = id;
  control.kind = kind;
  control.text = std::move(text);
  control.rect = rect;
  control.visible = true;
  return control;
}

TEST(LabelRoomTest, ALabelCutInOurFaceTakesFreeRoomBesideOrBelow) {
  BackendUnderTest application(BackendKind::kWindow, {});
  const std::u16string words = u"Several words to wrap";
  struct Case {
    const char* what;
    std::vector<ControlView> others;
    bool wider;
    bool taller;
  };
  // The label covers x 10 to 70 and y 10 to 25, too narrow for its words on one line. The button
  // at x 80 leaves 10 pixels beside it, which is not enough, so the label grows downwards. The
  // edit at y 28 then leaves 3 pixels below, too few for another line, so the label keeps its size
  // and its text is cut.
  const Case cases[] = {
      {"free beside: one line, wider", {}, true, false},
      {"a button beside, free below: more lines",
       {Control(1, ControlKind::kButton, u"OK", {80, 10, 80, 24})},
       false,
       true},
      {"boxed in: drawn as the template says",
       {Control(1, ControlKind::kButton, u"OK", {80, 10, 80, 24}),
        Control(2, ControlKind::kEdit, u"", {10, 28, 200, 22})},
       false,
       false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    std::vector<ControlView> controls{Control(30, ControlKind::kLabel, words, {10, 10, 60, 15})};
    controls.insert(controls.end(), each.others.begin(), each.others.end());
    const DialogView view = ViewWith(controls);
    qt::QtDialogWindow window(view, nullptr, [](const DialogAction&) {});
    window.window()->show();
    Settle();
    const QWidget& label = *window.ControlWidget(30);
    EXPECT_EQ(label.pos(), QPoint(10, 10));
    EXPECT_EQ(label.width() > 60, each.wider);
    EXPECT_EQ(label.height() > 15, each.taller);
    const std::optional<qt::TextFit> fit = qt::FitOfText(label);
    ASSERT_TRUE(fit);
    // The text counts as cut exactly when the label could grow in neither direction; growing
    // either way must be enough to show all the words.
    EXPECT_EQ(fit->cut, !each.wider && !each.taller);
  }
}

// Waits as the sign-in dialog does while its page is in a browser window:
// shown, not reading actions, pumping its messages; a bounded number of rounds.
class WaitingDialog final : public RecordingDialog {
 public:
  explicit WaitingDialog(BackendUnderTest& backend) : backend_(backend) {}
  int rounds = 0;

 protected:
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    // The ending state is tested before each round. The close in round 0 ends the dialog during
    // the pump, the counter then becomes 1 and the loop stops. Should the close have no effect,
    // the loop still ends after three rounds and the test fails instead of hanging.
    for (; rounds < 3 && !IsEnding(); ++rounds) {
      const DialogView view = Describe();
      CurrentDialogBackend().ShowDialog(view);
      // A person presses the window's close box.
      if (rounds == 0) backend_.windowBackend()->WindowOf(view.instance)->window()->close();
      PumpPostedMessages();
    }
    return false;
  }

 private:
  // Held by reference, so the backend must outlive the dialog; the test declares the backend first
  // for that reason.
  BackendUnderTest& backend_;
};

// The close happens while OnInitDialog is still running inside DoModal, so the cancel must survive
// until DoModal returns. One round shows the wait stopped at once, and a single entry in the
// backend's list shows the end was reported once.
TEST(CloseBoxTest, ADialogWaitingOnAWindowOfItsOwnIsCancelledByItsCloseBox) {
  BackendUnderTest backend(BackendKind::kWindow, {});
  WaitingDialog dialog(backend);
  EXPECT_EQ(dialog.DoModal(), kResultCancel);
  EXPECT_EQ(dialog.rounds, 1);
  ASSERT_EQ(backend.dialogsEnded().size(), 1u);
  EXPECT_EQ(backend.dialogsEnded()[0].second, kResultCancel);
}

// Posts the close message directly, without a window's close box. PostMessage only queues it, so
// the dialog must still be running until the pump delivers it.
TEST(CloseBoxTest, TheCloseMessageIsTheDialogsCancel) {
  BackendUnderTest backend(BackendKind::kWindow, {});
  RecordingDialog dialog;
  ASSERT_TRUE(dialog.Create(nullptr));
  ASSERT_TRUE(PostMessage(dialog.window(), kMsgClose, 0, 0));
  EXPECT_FALSE(dialog.IsEnding());  // not before the message is handled
  PumpPostedMessages();
  EXPECT_TRUE(dialog.IsEnding());
  EXPECT_EQ(dialog.result(), kResultCancel);
  // The dialog was made with Create rather than DoModal, so the test destroys its window itself.
  dialog.DestroyWindow();
}

}  // namespace
}  // namespace dialogs_test
