// Type-to-filter: the `filter TEXT` action, the rows a filtered list shows
// and hands to later actions, and the filter box of the windowed backend.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <sstream>

#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/console.h"
#include "platform/dialogs/console_backend.h"
#include "platform/dialogs/dialog_backend.h"
#include "platform/dialogs/list_view.h"
#include "platform/dialogs/qt/qt_dialog_window.h"
#include "tests/dialogs/backend_under_test.h"
#include "tests/dialogs/recording_dialog.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;
namespace s = sampler;

// `filter` takes no control id, so everything after it is text. It shares the `text` field with
// `select` by row text and with `set`, which is why those two are parsed here as well.
TEST(FilterActionTest, ParsesTheTextAndLeavesTheOtherFormsAlone) {
  struct Case {
    std::string_view line;
    bool parses;
    // Kind and text are not compared for a line that must not parse; its entries are only fillers.
    ActionKind kind;
    std::string text;
  };
  // Blanks around the text survive only inside quotes: the quoted case keeps its outer spaces, the
  // unquoted one loses them.
  const Case cases[] = {
      {"filter 119", true, ActionKind::kFilter, "119"},
      {"filter", true, ActionKind::kFilter, ""},                       // shows every row again
      {"filter   two words", true, ActionKind::kFilter, "two words"},  // leading spaces dropped
      {"filter \" a \\\"b\\\" \"", true, ActionKind::kFilter, " a \"b\" "},
      {"filter 20", true, ActionKind::kFilter, "20"},  // a number is text, not a control id
      {"select 20 \"filter\"", true, ActionKind::kSelect, "filter"},
      {"set 11 filter x", true, ActionKind::kSet, "filter x"},
      {"filtre x", false, ActionKind::kFilter, ""},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<DialogAction> action = ParseDialogAction(c.line, error);
    ASSERT_EQ(action.has_value(), c.parses) << c.line << ": " << error;
    if (!action) continue;
    EXPECT_EQ(action->kind, c.kind) << c.line;
    EXPECT_EQ(action->text, c.text) << c.line;
  }
  std::string error;
  EXPECT_FALSE(ParseDialogAction("filtre x", error));
  EXPECT_NE(error.find("did you mean filter?"), std::string::npos) << error;
}

// Keeps the order of the view, so comparisons check order too. Each row must have at least one
// cell, since front() on an empty vector is undefined.
std::vector<std::u16string> FirstCells(const ControlView& view) {
  std::vector<std::u16string> cells;
  for (const RowView& row : view.rows) cells.push_back(row.cells.front());
  return cells;
}

// The sampler modeless, its list view (several rows, check boxes) and
// sorted combo filled; each backend acts its own way.
class ListFilterTest : public ::testing::TestWithParam<BackendKind> {
 protected:
  // Only the list is made filterable here, so a bare `filter` goes to it and not to the combo; a
  // test that wants the combo must switch both.
  void SetUp() override {
    ASSERT_TRUE(dialog.Create(nullptr));
    list = dialog.Get<ListView>(s::kRows);
    combo = dialog.Get<ComboBox>(s::kAddress);
    list->SetExtendedStyle(kListCheckBoxes);
    list->InsertColumn(0, u"Name", 100);
    list->InsertColumn(1, u"Mail", 100);
    const std::u16string names[] = {u"Ann Archer", u"Bob Baker", u"Cara Archer", u"Dan Doyle"};
    for (int row = 0; row < 4; ++row) {
      list->InsertItem(row, names[row]);
      // Dan's name lacks "archer" but his mail has it, so only a search through every cell finds
      // him.
      list->SetItemText(row, 1, row == 3 ? u"dan@archer.example" : u"x@example.com");
      // Data 100 + row tells an entry apart from its place in a narrowed list.
      list->SetItemData(row, static_cast<std::uintptr_t>(100 + row));
    }
    for (const auto* entry : {u"Customer 1", u"Customer 11999", u"Customer 2", u"Customer 1199"})
      combo->AddString(entry);
    list->SetFilterable(true);
  }

  // Returns an empty string when the action was carried out, else the refusal.
  std::string Act(const std::string& line) { return backend.Act(dialog, line); }
  // Describes the dialog anew on each call and returns a copy, so a view taken earlier does not
  // follow later actions. The id must exist, as the result of Find is dereferenced unchecked.
  ControlView ViewOf(std::uint32_t id) const { return *dialog.Describe().Find(id); }

  // Declared before the dialog, so it is constructed first and destroyed last.
  BackendUnderTest backend{GetParam(), {}};
  RecordingDialog dialog;
  ListView* list = nullptr;
  ComboBox* combo = nullptr;
};

TEST_P(ListFilterTest, NarrowsToRowsContainingTheTextAnyCaseAnyCellAndClears) {
  struct Case {
    std::string line;
    std::vector<std::u16string> shown;
  };
  // The order matters: each filter replaces the one before. BAK finds Bob although "archer" had
  // just hidden him, and a text that matches nothing is still accepted.
  const Case cases[] = {
      {"filter archer", {u"Ann Archer", u"Cara Archer", u"Dan Doyle"}},  // Dan by his mail
      {"filter BAK", {u"Bob Baker"}},
      {"filter nobody", {}},
      {"filter", {u"Ann Archer", u"Bob Baker", u"Cara Archer", u"Dan Doyle"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Act(c.line), "") << c.line;
    EXPECT_EQ(FirstCells(ViewOf(s::kRows)), c.shown) << c.line;
  }
  // The entries themselves never change.
  EXPECT_EQ(list->GetItemCount(), 4);
  EXPECT_EQ(ViewOf(s::kRows).filter, u"");
}

// After "archer" the shown rows 0, 1, 2 are the entries 0, 2, 3. Actions count shown rows, while
// the list's own methods and the events count entries, so shown row 1 selects entry 2 with data
// 102.
TEST_P(ListFilterTest, ActionsAfterAFilterPickTheShownEntry) {
  ASSERT_EQ(Act("filter archer"), "");
  EXPECT_EQ(Act("select 20 1"), "");  // the second shown: Cara
  EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{2});
  EXPECT_EQ(list->GetItemData(list->GetFirstSelected()), 102u);
  EXPECT_EQ(Act("select 20 \"Dan Doyle\""), "");
  EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{3});
  EXPECT_EQ(Act("dblclick 20 0"), "");
  EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{0});
  // Rows past the shown ones and hidden entries named by text are refused.
  dialog.events.clear();
  // Entry 3 exists, but only the rows 0 to 2 are shown.
  EXPECT_NE(Act("select 20 3"), "");
  EXPECT_NE(Act("select 20 \"Bob Baker\""), "");
  EXPECT_TRUE(dialog.events.empty());
  // Events name the entry, not the shown row.
  EXPECT_EQ(Act("select 20 2"), "");
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"notify 20 itemchanged 3", "notify 20 clicked 3"}));
}

// The same `toggle 20 1` hits Bob, entry 1, before the filter and Cara, entry 2, after it.
// GetCheck takes entry numbers, so it can ask about Bob while he is hidden.
TEST_P(ListFilterTest, TicksSurviveFilteringOut) {
  ASSERT_EQ(Act("toggle 20 1"), "");  // Bob
  ASSERT_EQ(Act("filter archer"), "");
  EXPECT_EQ(Act("toggle 20 1"), "");  // Cara
  EXPECT_TRUE(list->GetCheck(1));     // Bob, filtered out, stays ticked
  EXPECT_TRUE(list->GetCheck(2));
  const ControlView narrowed = ViewOf(s::kRows);
  ASSERT_EQ(narrowed.rows.size(), 3u);
  EXPECT_EQ(narrowed.rows[1].checked, std::optional<bool>(true));
  ASSERT_EQ(Act("filter"), "");
  const ControlView all = ViewOf(s::kRows);
  ASSERT_EQ(all.rows.size(), 4u);
  // Row 1 is Bob again here; in the narrowed view it was Cara.
  EXPECT_EQ(all.rows[1].checked, std::optional<bool>(true));
  EXPECT_EQ(all.rows[0].checked, std::optional<bool>(false));
}

TEST_P(ListFilterTest, AFilteredComboChoosesTheShownEntry) {
  // `filter` cannot name a control, so the list gives up its flag to leave the combo as the
  // target.
  list->SetFilterable(false);
  combo->SetFilterable(true);
  ASSERT_EQ(Act("filter 11999"), "");
  EXPECT_EQ(FirstCells(ViewOf(s::kAddress)), std::vector<std::u16string>{u"Customer 11999"});
  EXPECT_EQ(Act("select 18 0"), "");
  EXPECT_EQ(combo->GetText(), u"Customer 11999");
  // Compares by text, so the test need not know where the combo placed the entry among its four.
  EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), u"Customer 11999");
  EXPECT_NE(Act("select 18 1"), "");
}

// A filterable list that is hidden or disabled is refused by its id, not reported as missing. It
// is shown again before being disabled so that the second reason is the one given.
TEST_P(ListFilterTest, ADialogWithoutAShownFilterableListRefuses) {
  list->SetFilterable(false);
  EXPECT_EQ(Act("filter x"), "no list to filter in this dialog");
  list->SetFilterable(true);
  list->Show(false);
  EXPECT_EQ(Act("filter x"), "control 20 is hidden");
  list->Show(true);
  list->Enable(false);
  EXPECT_EQ(Act("filter x"), "control 20 is disabled");
}

// Runs every ListFilterTest case once for each backend, with the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, ListFilterTest, ::testing::ValuesIn(kAllBackends),
                         [](const auto& info) { return BackendName(info.param); });

// Typing into the window's filter box is the `filter` action.
TEST(FilterBoxTest, TypingInTheBoxReportsTheFilterAction) {
  BackendUnderTest backend(BackendKind::kWindow, {});
  RecordingDialog dialog;
  ASSERT_TRUE(dialog.Create(nullptr));
  dialog.Get<ListView>(s::kRows)->SetFilterable(true);
  // Declared before the window because its callback holds a reference to this vector.
  std::vector<DialogAction> reported;
  qt::QtDialogWindow window(dialog.Describe(), nullptr,
                            [&](const DialogAction& action) { reported.push_back(action); });
  // The box is found by its object name, which ends in the list's control id.
  auto* box = window.window()->findChild<QLineEdit*>(QStringLiteral("filter-20"));
  ASSERT_NE(box, nullptr);
  // The window has not been shown, so isVisible() would be false; isVisibleTo() asks whether the
  // box would appear with it.
  EXPECT_TRUE(box->isVisibleTo(window.window()));
  box->setText(QStringLiteral("Är"));
  box->setText(QString());
  // Must stop here on a wrong count, as the next lines index the vector. Clearing the box counts
  // as a second report, with empty text.
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0].kind, ActionKind::kFilter);
  EXPECT_EQ(reported[0].text, "Är");
  EXPECT_EQ(reported[1].text, "");
  // The view's own filter is shown without being reported again.
  ASSERT_EQ(dialog.ApplyAction(reported[0]), "");
  // The box was left empty above, so the text found in it now can only come from Sync, and the
  // count staying at two shows that Sync did not report it.
  window.Sync(dialog.Describe());
  EXPECT_EQ(box->text(), QStringLiteral("Är"));
  EXPECT_EQ(reported.size(), 2u);
}

// Plays a whole modal run from a script: tick Ann, narrow to Ann and Cara, select shown row 1,
// print the help, then press Cancel. The transcript is checked only after the dialog has ended.
TEST(FilterTranscriptTest, TheConsoleShowsTheNarrowedListAndTheFilter) {
  std::istringstream input("toggle 20 0\nfilter ARCH\nselect 20 1\nhelp\nclick 2\n");
  std::ostringstream output;
  Console console;
  // The console gets the addresses of both streams, so they are declared before it and outlive it.
  console.Configure(&input, &output, false);
  std::unique_ptr<DialogBackend> previous =
      InstallDialogBackend(std::make_unique<ConsoleDialogBackend>(console));

  class FilledDialog : public RecordingDialog {
   protected:
    // DoModal creates the window and runs the script in one call, so the list has to be filled
    // from inside, before the first line is read.
    bool OnInitDialog() override {
      auto* list = Get<ListView>(s::kRows);
      list->SetExtendedStyle(kListCheckBoxes);
      for (const auto* name : {u"Ann Archer", u"Bob Baker", u"Cara Archer"})
        list->InsertItem(list->GetItemCount(), name);
      list->SetFilterable(true);
      return RecordingDialog::OnInitDialog();
    }
  } dialog;
  EXPECT_EQ(dialog.DoModal(), kResultCancel);
  // Puts the earlier backend back before the local console goes out of scope. Nothing between the
  // two installs may return early, hence EXPECT and not ASSERT above.
  InstallDialogBackend(std::move(previous));
  const std::string text = output.str();
  // Cara was entry 2 but is printed as row 1, the number a script must use. The filter is printed
  // as typed, in capitals, though it matched regardless of case.
  EXPECT_NE(text.find(" filter \"ARCH\"\n    0 \"Ann Archer\" checked\n    1 \"Cara Archer\" unchecked\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("    1 \"Cara Archer\" unchecked selected\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  filter TEXT "), std::string::npos) << text;
}

}  // namespace
}  // namespace dialogs_test
