// The control classes: what the dialog code does with them, and how user
// actions change them and which events they raise.
#include <gtest/gtest.h>

#include "platform/dialogs/check_box.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/date_time_picker.h"
#include "platform/dialogs/edit_box.h"
#include "platform/dialogs/image_list.h"
#include "platform/dialogs/list_view.h"
#include "platform/dialogs/picture.h"
#include "platform/dialogs/radio_button.h"
#include "platform/dialogs/tree_view.h"
#include "tests/dialogs/backend_under_test.h"
#include "tests/dialogs/recording_dialog.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;
namespace s = sampler;

// A sampler created modeless, so its controls can be worked directly; the
// user's actions go through each backend's way of acting (the windowed one
// works its widgets first).
class ControlsTest : public ::testing::TestWithParam<BackendKind> {
 protected:
  // Create shows the dialog without running a modal loop, so control returns to the test. A fatal
  // failure here makes the framework skip the test body, which would otherwise work on a dialog
  // that was not created.
  void SetUp() override { ASSERT_TRUE(dialog.Create(nullptr)); }

  std::string Act(const std::string& line) { return backend.Act(dialog, line); }

  // Declared before the dialog, so the backend is in place when the dialog is created and still
  // exists when it is destroyed. Its script is empty because actions arrive through Act.
  BackendUnderTest backend{GetParam(), {}};
  RecordingDialog dialog;
};

TEST_P(ControlsTest, ListViewKeepsItemDataChecksAndSelectionThroughSorting) {
  auto* list = dialog.Get<ListView>(s::kRows);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->InsertColumn(0, u"Name", 100), 0);
  EXPECT_EQ(list->InsertColumn(1, u"Size", 50), 1);
  EXPECT_EQ(list->InsertItem(0, u"beta"), 0);
  EXPECT_EQ(list->InsertItem(0, u"alpha"), 0);   // moves beta down
  EXPECT_EQ(list->InsertItem(99, u"gamma"), 2);  // clamped to the end
  list->SetItemText(0, 1, u"1 KB");
  // The sort callback compares item data, not text or row numbers, so each row needs its own value
  // before sorting: 30, 20 and 10 from the top.
  for (int row = 0; row < 3; ++row) list->SetItemData(row, static_cast<std::uintptr_t>(30 - row * 10));
  list->SetExtendedStyle(kListCheckBoxes | kListFullRowSelect);
  // Check goes to beta in the middle row and selection to gamma in the last. Reversing the order
  // leaves beta at row 1 and brings gamma to row 0, which shows that both states travel with the
  // item.
  list->SetCheck(1, true);
  list->SetItemSelected(2, true);

  // Descending item data: alpha 30, beta 20, gamma 10 -> gamma, beta, alpha.
  list->SortItems([](std::uintptr_t a, std::uintptr_t b) { return a < b ? -1 : (a > b ? 1 : 0); });
  EXPECT_EQ(list->GetItemText(0, 0), u"gamma");
  EXPECT_EQ(list->GetItemText(2, 0), u"alpha");
  EXPECT_EQ(list->GetItemText(2, 1), u"1 KB");
  EXPECT_EQ(list->GetItemData(0), 10u);
  EXPECT_TRUE(list->GetCheck(1));
  EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{0});
  // A row out of range is tolerated: reading its data gives 0, and setting its text reports false.
  EXPECT_EQ(list->GetItemData(7), 0u);
  EXPECT_FALSE(list->SetItemText(7, 0, u"x"));

  // Columns inserted later shift the cells.
  list->InsertColumn(0, u"First", 10);
  // The new column 0 pushes the names to column 1; alpha is still in row 2 after the sort.
  EXPECT_EQ(list->GetItemText(2, 1), u"alpha");
  EXPECT_TRUE(list->DeleteItem(0));
  EXPECT_EQ(list->GetItemCount(), 2);
}

TEST_P(ControlsTest, ListViewUserActionsRaiseEventsInOrder) {
  auto* list = dialog.Get<ListView>(s::kRows);
  auto* single = dialog.Get<ListView>(s::kSingleRows);
  // Both lists get the same rows, so a refusal on list 26 below comes from its style and not from
  // a missing row.
  for (auto* each : {list, single}) {
    each->InsertItem(0, u"one");
    each->InsertItem(1, u"two");
    each->InsertItem(2, u"three");
  }
  list->SetExtendedStyle(kListCheckBoxes);

  // Each selected row raises itemchanged and then clicked before the next row is handled, so two
  // rows give four events.
  EXPECT_EQ(Act("select 20 0 2"), "");
  EXPECT_EQ(list->GetSelectedRows(), (std::vector<int>{0, 2}));
  // A quoted argument picks the row by its text. The new selection replaces rows 0 and 2, and
  // their deselection adds no events to the list expected below.
  EXPECT_EQ(Act("select 20 \"two\""), "");
  EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{1});
  // Toggling a check box raises itemchanged without clicked and does not select the row.
  EXPECT_EQ(Act("toggle 20 2"), "");
  EXPECT_TRUE(list->GetCheck(2));
  EXPECT_EQ(Act("dblclick 20 0"), "");
  // Without a row the double click lands on empty space: it is reported with row -1, and row 0
  // stays selected.
  EXPECT_EQ(Act("dblclick 20"), "");
  EXPECT_EQ(dialog.events, (std::vector<std::string>{
                               "notify 20 itemchanged 0", "notify 20 clicked 0", "notify 20 itemchanged 2",
                               "notify 20 clicked 2", "notify 20 itemchanged 1", "notify 20 clicked 1",
                               "notify 20 itemchanged 2", "notify 20 itemchanged 0", "notify 20 clicked 0",
                               "notify 20 dblclicked 0", "notify 20 dblclicked -1"}));
  EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{0});

  // Refusals leave the list as it was.
  dialog.events.clear();
  // Covers, in order, two rows in a single-selection list, a row past the end, a text that matches
  // no row and a toggle on a list without check boxes.
  EXPECT_NE(Act("select 26 0 1"), "");
  EXPECT_NE(Act("select 20 5"), "");
  EXPECT_NE(Act("select 20 \"four\""), "");
  EXPECT_NE(Act("toggle 26 0"), "");  // no check boxes
  EXPECT_TRUE(dialog.events.empty());
  EXPECT_EQ(single->GetSelectedCount(), 0);
  single->SetItemSelected(0, true);
  single->SetItemSelected(1, true);  // single selection keeps one
  EXPECT_EQ(single->GetSelectedRows(), std::vector<int>{1});
}

TEST_P(ControlsTest, TreeViewBuildsNavigatesAndSelects) {
  auto* tree = dialog.Get<TreeView>(s::kTerms);
  ImageList images(16, 16, 32);
  // Added images are numbered from 0. A failed addition returns -1 and uses up no number, which is
  // why the folder icon gets 1 although the icon 4242 was tried before it.
  EXPECT_EQ(images.AddModuleIcon(TestModule(), kArrowIcon), 0);
  EXPECT_EQ(images.AddModuleIcon(TestModule(), 4242), -1);
  EXPECT_EQ(images.AddSystemIcon(SystemIcon::kFolder), 1);
  EXPECT_EQ(images.AddFileTypeIcon(u".pdf"), 2);
  // The file type must be given with its leading dot.
  EXPECT_EQ(images.AddFileTypeIcon(u"pdf"), -1);
  tree->SetImageList(&images);

  const TreeItem root = tree->InsertItem(u"Terms", kTreeRoot, 0);
  const TreeItem europe = tree->InsertItem(u"Europe", root);
  const TreeItem asia = tree->InsertItem(u"Asia", root);
  const TreeItem france = tree->InsertItem(u"France", europe);
  // An unknown parent is reported through kNoTreeItem and adds nothing, as the four-item order
  // below confirms.
  EXPECT_EQ(tree->InsertItem(u"orphan", 9999), kNoTreeItem);
  tree->SetItemData(france, 77);
  tree->SetItemImage(europe, 1);
  tree->Expand(root);

  EXPECT_EQ(tree->GetRootItem(), root);
  EXPECT_EQ(tree->GetChildItem(root), europe);
  EXPECT_EQ(tree->GetNextSiblingItem(europe), asia);
  // kNoTreeItem also marks the end of a walk: no further sibling here, no parent above the root
  // below.
  EXPECT_EQ(tree->GetNextSiblingItem(asia), kNoTreeItem);
  EXPECT_EQ(tree->GetParentItem(france), europe);
  EXPECT_EQ(tree->GetParentItem(root), kNoTreeItem);
  EXPECT_EQ(tree->GetItemData(france), 77u);
  // The order is depth first, each parent before its children. France is counted although Europe
  // was not expanded, so row numbers do not depend on which branches are open.
  EXPECT_EQ(tree->ItemsInOrder(), (std::vector<TreeItem>{root, europe, france, asia}));

  // Rows are items in display order: France is row 2.
  EXPECT_EQ(Act("select 21 2"), "");
  EXPECT_EQ(tree->GetSelectedItem(), france);
  // Double-clicking another item selects it first, so selchanged arrives before dblclicked.
  EXPECT_EQ(Act("dblclick 21 \"Asia\""), "");
  EXPECT_EQ(tree->GetSelectedItem(), asia);
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"notify 21 selchanged " + std::to_string(france),
                                                     "notify 21 selchanged " + std::to_string(asia),
                                                     "notify 21 dblclicked " + std::to_string(asia)}));
  const ControlView view = *dialog.Describe().Find(s::kTerms);
  ASSERT_EQ(view.rows.size(), 4u);
  // Levels count from 0 at the root: Terms 0, Europe 1, France 2.
  EXPECT_EQ(view.rows[2].level, 2);
  EXPECT_TRUE(view.rows[0].expanded);
  EXPECT_EQ(view.rows[1].image, 1);
  tree->DeleteAllItems();
  // The handle of the selected item must not survive the deletion of the items.
  EXPECT_EQ(tree->GetSelectedItem(), kNoTreeItem);
}

TEST_P(ControlsTest, CombosSortTheirListAndReportChoicesAndTyping) {
  auto* combo = dialog.Get<ComboBox>(s::kAddress);
  auto* filter = dialog.Get<ComboBox>(s::kFilter);
  combo->AddString(u"https://b.example");
  combo->AddString(u"HTTPS://a.example");
  combo->AddString(u"https://c.example");
  // This list is sorted without regard to case: the capitalised entry was added second but comes
  // first. Positions passed to select therefore refer to the sorted list, not to the order of the
  // AddString calls.
  EXPECT_EQ(combo->GetLBText(0), u"HTTPS://a.example");
  // The -1 starts the search at the beginning of the list, and the match covers the whole text but
  // ignores case.
  EXPECT_EQ(combo->FindStringExact(-1, u"https://A.EXAMPLE"), 0);
  filter->AddString(u"All Files");
  filter->AddString(u"PDF Files(*.pdf)");
  EXPECT_EQ(filter->GetLBText(0), u"All Files");  // not sorted
  // Choosing a row from code also sets the text, yet raises no event, so the expected events begin
  // with the user's first choice.
  filter->SetCurSel(0);
  EXPECT_EQ(filter->GetText(), u"All Files");

  EXPECT_EQ(Act("select 18 2"), "");
  EXPECT_EQ(combo->GetText(), u"https://c.example");
  // Typed text that is no row of the list clears the current selection, which -1 stands for.
  EXPECT_EQ(Act("set 18 sp.example.com"), "");
  EXPECT_EQ(combo->GetCurSel(), -1);
  EXPECT_EQ(combo->GetText(), u"sp.example.com");
  EXPECT_EQ(Act("select 19 \"PDF Files(*.pdf)\""), "");
  EXPECT_NE(Act("set 19 typed"), "");  // a drop-down list has no edit part
  EXPECT_EQ(filter->GetText(), u"PDF Files(*.pdf)");
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"command 18 selchanged", "command 18 edited",
                                                     "command 19 selchanged"}));
}

TEST_P(ControlsTest, EditsLimitBreakAndRefuseAsTyped) {
  auto* name = dialog.Get<EditBox>(s::kName);
  auto* notes = dialog.Get<EditBox>(s::kNotes);
  name->SetLimitText(5);
  // Too long an input is accepted and cut to the limit, not refused: of eight characters the first
  // five stay.
  EXPECT_EQ(Act("set 11 abcdefgh"), "");
  EXPECT_EQ(name->GetText(), u"abcde");
  name->SetText(u"programmatic text is not limited");
  EXPECT_EQ(name->GetText(), u"programmatic text is not limited");
  // A single-line edit refuses text with a line break instead of dropping the break.
  EXPECT_NE(Act("set 11 two\\nlines"), "");

  EXPECT_EQ(Act("set 12 first\\nsecond"), "");
  EXPECT_EQ(notes->GetText(), u"first\r\nsecond");
  EXPECT_EQ(Act("key 12 enter"), "");  // a multi-line edit takes Enter itself
  EXPECT_EQ(notes->GetText(), u"first\r\nsecond\r\n");
  EXPECT_FALSE(dialog.IsEnding());

  notes->SetLimitText(4);
  // A break is stored as two characters, so the text would be six long. Cutting at four would keep
  // the first half of the break; the cut moves back to three.
  EXPECT_EQ(Act("set 12 abc\\nd"), "");
  EXPECT_EQ(notes->GetText(), u"abc");  // never half a line break
  // Read-only binds the user alone: the typed line is refused, while SetText and ReplaceSel below
  // still change the text.
  notes->SetReadOnly(true);
  EXPECT_NE(Act("set 12 x"), "");
  notes->SetText(u"hello");
  // The end position is exclusive: 1 to 3 covers the two characters "el".
  notes->SetSel(1, 3);
  notes->ReplaceSel(u"EL");
  EXPECT_EQ(notes->GetText(), u"hELlo");
}

TEST_P(ControlsTest, RadioClicksClearTheirGroupButSetCheckDoesNot) {
  dialog.CheckDlgButton(s::kRadioA, true);
  dialog.CheckDlgButton(s::kRadioB, true);  // programmatic: both ticked
  EXPECT_TRUE(dialog.IsDlgButtonChecked(s::kRadioA));
  // The group is found from any of its members, here the middle one, and lists all three ids. A
  // check box has no group.
  EXPECT_EQ(dialog.RadioGroupOf(s::kRadioB), (std::vector<std::uint32_t>{14, 15, 16}));
  EXPECT_TRUE(dialog.RadioGroupOf(s::kAgree).empty());

  // The click clears both ticks left by the code above, yet raises a single event, for the clicked
  // button.
  EXPECT_EQ(Act("click 16"), "");
  EXPECT_FALSE(dialog.IsDlgButtonChecked(s::kRadioA));
  EXPECT_FALSE(dialog.IsDlgButtonChecked(s::kRadioB));
  EXPECT_TRUE(dialog.IsDlgButtonChecked(s::kRadioC));
  // A user can leave a radio button only by picking another, so unticking it is refused.
  EXPECT_NE(Act("uncheck 16"), "");
  // These three lines make two events: the first tick and the untick. The repeated check is
  // accepted without doing anything.
  EXPECT_EQ(Act("check 13"), "");
  EXPECT_EQ(Act("check 13"), "");  // already ticked: no second click
  EXPECT_EQ(Act("uncheck 13"), "");
  EXPECT_EQ(dialog.events,
            (std::vector<std::string>{"command 16 clicked", "command 13 clicked", "command 13 clicked"}));
  // The arguments are the first and last id of the range and the one to tick, so 16 loses its
  // tick.
  dialog.CheckRadioButton(14, 16, 15);
  EXPECT_TRUE(dialog.IsDlgButtonChecked(s::kRadioB));
  EXPECT_FALSE(dialog.IsDlgButtonChecked(s::kRadioC));
}

TEST_P(ControlsTest, PickersFormatAndAcceptTypedValues) {
  auto* date = dialog.Get<DateTimePicker>(s::kDate);
  auto* time = dialog.Get<DateTimePicker>(s::kTime);
  // Both pickers get the same full value and show different parts of it; each keeps the part it
  // does not show.
  ASSERT_TRUE(date->SetTime({2013, 5, 7, 14, 30, 5}));
  ASSERT_TRUE(time->SetTime({2013, 5, 7, 14, 30, 5}));
  EXPECT_EQ(date->GetText(), u"5/7/2013");
  EXPECT_EQ(time->GetText(), u"2:30:05 PM");
  time->SetFormat(u"HH:mm");
  EXPECT_EQ(time->GetText(), u"14:30");
  // 2013 is not a leap year, so the date does not exist and SetTime reports false.
  EXPECT_FALSE(date->SetTime({2013, 2, 29, 0, 0, 0}));

  EXPECT_EQ(Act("set 22 2012-02-29"), "");
  EXPECT_EQ(date->GetTime(), (DateTime{2012, 2, 29, 14, 30, 5}));  // the time part stays
  // Typed input may use the 12-hour form even though the picker now displays HH:mm. 12:05 AM
  // becomes hour 0, the missing seconds become 0 and the date is kept.
  EXPECT_EQ(Act("set 23 12:05 AM"), "");
  EXPECT_EQ(time->GetTime(), (DateTime{2013, 5, 7, 0, 5, 0}));
  EXPECT_NE(Act("set 22 2013-13-01"), "");
  EXPECT_NE(Act("set 23 25:00"), "");
  // Setting values from code raises nothing and neither do the two refused lines, so two accepted
  // entries give two events. Pickers have no rows, hence the -1.
  EXPECT_EQ(dialog.events,
            (std::vector<std::string>{"notify 22 valuechanged -1", "notify 23 valuechanged -1"}));
}

TEST_P(ControlsTest, HiddenDisabledAndMissingControlsRefuseActions) {
  // The control is hidden from the start, without any call in this test. The exact texts matter
  // here because they tell the three reasons apart.
  EXPECT_EQ(Act("click 25"), "control 25 is hidden");
  dialog.GetControl(s::kAgree)->Enable(false);
  EXPECT_EQ(Act("click 13"), "control 13 is disabled");
  EXPECT_EQ(Act("click 99"), "no control 99");
  EXPECT_NE(Act("click 10"), "");  // a label without the notify style
  EXPECT_EQ(dialog.Get<Picture>(s::kIcon)->iconId(), 1009u);
  EXPECT_NE(Act("frobnicate 1"), "");
  EXPECT_NE(Act("key 11 space"), "");
  EXPECT_TRUE(dialog.events.empty());
}

TEST_P(ControlsTest, FocusMovesReportKillAndSetFocus) {
  // Focus events are recorded on request, which keeps them out of the event lists the other tests
  // compare.
  dialog.recordFocus = true;
  dialog.SetFocusTo(s::kName);
  // A refused action must not move the focus either: no event for 18 appears before the focus line
  // below.
  EXPECT_EQ(Act("select 18 \"none\""), "control 18 has no row \"none\"");
  EXPECT_EQ(Act("focus 18"), "");
  EXPECT_EQ(dialog.GetFocusId(), s::kAddress);
  EXPECT_EQ(dialog.events,
            (std::vector<std::string>{"command 11 setfocus", "command 11 killfocus", "command 18 setfocus"}));
  EXPECT_TRUE(dialog.GetControl(s::kAddress)->HasFocus());
}

// Runs each case of the suite once per backend. The framework requires the generated names to be
// unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Backends, ControlsTest, ::testing::ValuesIn(kAllBackends),
                         [](const auto& info) { return BackendName(info.param); });

}  // namespace
}  // namespace dialogs_test
