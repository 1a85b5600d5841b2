// The properties dialog and its editors driven through the scripted
// dialog backend, on the module bound to the substitute host.
#include <gtest/gtest.h>

#include <memory>

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/docs/metadata/metadata_conversions.h"
#include "plugin/ui/doc_property_dlg.h"
#include "plugin/ui/document_dialogs.h"
#include "plugin/ui/edit_prop_metadata_dlg.h"
#include "plugin/ui/edit_prop_multi_list_dlg.h"
#include "plugin/ui/edit_prop_url_dlg.h"
#include "plugin/ui/edit_prop_user_group_dlg.h"
#include "plugin/ui/edit_property_dlg.h"
#include "plugin/util/utf8_units.h"
#include "tests/dialogs/backend_scope.h"
#include "tests/support/bound_host.h"

namespace tarnwick {
namespace {

namespace pd = platform::dialogs;

// Plays queued clicks and typed text into the properties dialog and its editors, then checks the
// stored values, the modified marks, the message boxes and the views recorded by the backend. The
// fixture opens a session with an empty column list, and each test adds the columns it needs and
// keeps pointers to them. Some tests reach an editor by double-clicking a row of the properties
// dialog; others open the editor directly, which shifts the index of the recorded dialogs. A
// script has to be queued before the dialog it drives is opened.
std::string Narrow(const std::u16string& text) { return Utf8FromUtf16(text); }

class PropertyDialogs : public BoundHostTest {
 protected:
  void SetUp() override {
    BoundHostTest::SetUp();
    session_ = std::make_unique<CSPDocInfo>(u"http://sp.example.com/sites/demo/Shared%20Documents/a.pdf",
                                            false, false);
    // Gives the session an empty column list of its own, which Add then extends through
    // GetMetadata.
    session_->AdoptMetadata({});
  }
  void TearDown() override {
    session_.reset();  // ends the session while the host is bound
    BoundHostTest::TearDown();
  }

  // Appends a column to the session's list, so the order of the calls decides the row numbers used
  // in the scripts. The session owns the column; the returned pointer is for setting further
  // fields and checking results, and must not be used after TearDown.
  template <typename Column>
  Column* Add(const char16_t* type, const char16_t* name, const char16_t* value, bool required = false) {
    auto column = std::make_unique<Column>();
    column->Type = type;
    column->DisplayName = name;
    column->StaticName = name;
    column->value = value;
    column->Required = required ? u"TRUE" : u"FALSE";
    // Read before the move below, which leaves the unique_ptr empty.
    Column* added = column.get();
    session_->GetMetadata()->push_back(std::move(column));
    return added;
  }

  std::int32_t RunPropertiesDialog(bool applyDefaults = false) {
    return RunDocumentPropertiesDialog(*session_, applyDefaults, nullptr);
  }

  // Boxes add up over the whole test, so a test that runs two dialogs sees the messages of both,
  // in the order they appeared.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : shown_) texts.push_back(Narrow(box.text));
    return texts;
  }

  dialogs_test::ScriptedBackendScope backend_;
  std::unique_ptr<CSPDocInfo> session_;
};

TEST_F(PropertyDialogs, RowsShowNamesRequiredMarksAndValues) {
  Add<CMetaDataText>(u"Text", u"Title", u"Plan", true);
  Add<CMetaData>(u"Boolean", u"Approved", u"1");
  // No actions are queued here, and the dialog ends as cancelled. Its rows are still recorded and
  // can be checked.
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdCancel);
  const pd::DialogView& shown = backend_->dialogsShown().at(0);
  ASSERT_EQ(shown.templateId, 1021u);
  const pd::ControlView* list = shown.Find(1016);
  // An ASSERT, because the lines below dereference the pointer.
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->columns, (std::vector<std::u16string>{u"Column", u"Value"}));
  ASSERT_EQ(list->rows.size(), 2u);
  // The required mark is added to the name in the first cell, so scripts that find a row by text
  // have to include it. A Boolean "1" is shown as Yes.
  EXPECT_EQ(list->rows[0].cells, (std::vector<std::u16string>{u"Title(Required)", u"Plan"}));
  EXPECT_EQ(list->rows[1].cells, (std::vector<std::u16string>{u"Approved", u"Yes"}));
}

TEST_F(PropertyDialogs, CancelAfterTwoEditsRestoresTheFirstValue) {
  CMetaDataText* title = Add<CMetaDataText>(u"Text", u"Title", u"A");
  // A "click 1" after a "set" closes the editor; the final "click 2" cancels the properties
  // dialog. The value has to go back to A, from before the first edit, not to B, from before the
  // second.
  backend_->QueueActions({"dblclick 1016 0", "set 1017 B", "click 1", "dblclick 1016 \"Title\"", "set 1017 C",
                          "click 1", "click 2"});
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdCancel);
  EXPECT_EQ(Narrow(title->value), "A");
  EXPECT_EQ(title->modified, 0);
  // The row showed each edit meanwhile.
  const auto& views = backend_->views();
  // The entries of dialogsShown hold each dialog as it opened, so the passing value C has to be
  // looked for in the views, which also record later states.
  bool sawC = false;
  for (const auto& view : views) {
    // Views of the editor have no control 1016, so a null result is skipped, and the row count is
    // tested before the first row is read.
    if (const auto* list = view.Find(1016);
        list != nullptr && list->rows.size() == 1 && list->rows[0].cells[1] == u"C")
      sawC = true;
  }
  EXPECT_TRUE(sawC);
  // Nothing of the cancelled edits comes back with the next dialog.
  backend_->QueueActions({"click 1"});
  // OK without an edit: a leftover of the cancelled edits would be stored or marked at this point.
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdOk);
  EXPECT_EQ(Narrow(title->value), "A");
  EXPECT_EQ(title->modified, 0);
  EXPECT_EQ(backend_->dialogsShown().back().Find(1016)->rows[0].cells[1], u"A");
}

TEST_F(PropertyDialogs, OkKeepsTheEditsMarkedModified) {
  CMetaDataText* title = Add<CMetaDataText>(u"Text", u"Title", u"A");
  CMetaData* approved = Add<CMetaData>(u"Boolean", u"Approved", u"0");
  // The text typed for the title has spaces around the B and is stored without them. The last
  // "click 1" confirms the properties dialog itself.
  backend_->QueueActions(
      {"dblclick 1016 0", "set 1017  B  ", "click 1", "dblclick 1016 1", "check 1012", "click 1", "click 1"});
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdOk);
  EXPECT_EQ(Narrow(title->value), "B");
  EXPECT_EQ(title->modified, 1);
  EXPECT_EQ(Narrow(approved->value), "1");
}

TEST_F(PropertyDialogs, EmptyRequiredValueShows1071AndKeepsTheEditorOpen) {
  CMetaDataText* code = Add<CMetaDataText>(u"Text", u"Document Code", u"X-1", true);
  // The first "set" empties the field, and the OK after it is refused. The next "set" needs no new
  // double click because the editor is still open.
  backend_->QueueActions({"dblclick 1016 \"Document Code(Required)\"", "set 1017 ", "click 1", "set 1017 X-2",
                          "click 1", "click 1"});
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdOk);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"You must specify a value for this required field."}));
  EXPECT_EQ(Narrow(code->value), "X-2");
  EXPECT_TRUE(backend_->refusals().empty());
}

TEST_F(PropertyDialogs, UntouchedEmptyRequiredValueIsStillRefused) {
  CMetaDataText* code = Add<CMetaDataText>(u"Text", u"Document Code", u"", true);
  // Opened without the properties dialog. The first OK comes before any typing, so the refusal has
  // to depend on the value being empty and not on a change.
  CEditPropertyDlg editor(nullptr);
  editor.SetProperty(code);
  backend_->QueueActions({"click 1", "set 1017 X-3", "click 1"});
  EXPECT_EQ(editor.DoModal(), pd::kIdOk);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"You must specify a value for this required field."}));
  EXPECT_EQ(Narrow(code->value), "X-3");
}

TEST_F(PropertyDialogs, NumberRefusalsKeepTheEditorOpen) {
  auto* progress = Add<CMetaDataNumCur>(u"Number", u"Progress", u"0.5");
  // A percentage is stored as a fraction and edited as a percent: 0.5 is shown as 50, typing 25
  // stores 0.25, and the limits 0.1 and 0.9 appear in the message as 10 and 90.
  progress->percentage = 1;
  progress->hasMinimum = progress->hasMaximum = 1;
  progress->minimum = 0.1;
  progress->maximum = 0.9;
  progress->decimalsAbsent = 1;
  backend_->QueueActions({"dblclick 1016 0", "set 1032 95", "click 1", "set 1032 1e5", "click 1",
                          "set 1032 25", "click 1", "click 1"});
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdOk);
  // 95 is over the maximum, and 1e5 is refused as a number because of its exponent form. Each
  // refusal leaves the editor open for the next "set".
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"The value must be between 10 and 90.",
                                      "Invalid numeric value. Please check the value and try again."}));
  EXPECT_EQ(Narrow(progress->value), "0.25");
  // Dialog 0 is the properties dialog, so 1 is the editor as it first opened.
  EXPECT_EQ(Narrow(backend_->dialogsShown().at(1).Find(1032)->text), "50");
}

TEST_F(PropertyDialogs, DateEditorKeepsYearsBefore1970) {
  // A moment in 1965 is negative when counted from 1970, so both reading and writing have to cope
  // with values below zero.
  auto* date = Add<CMetaDataDateTime>(u"DateTime", u"Signed", u"1965-03-02T08:05:00Z");
  date->Format = u"DateTime";
  backend_->QueueActions(
      {"dblclick 1016 0", "click 1", "dblclick 1016 0", "set 1029 09:30", "click 1", "click 1"});
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdOk);
  // The first of the two openings, which is closed with OK and no change.
  const pd::DialogView& editor = backend_->dialogsShown().at(1);
  EXPECT_EQ(Narrow(editor.Find(1027)->text), "3/2/1965");
  EXPECT_EQ(Narrow(editor.Find(1029)->text), "08:05");
  // Only the edit of the time writes the moment, with its date kept.
  EXPECT_EQ(Narrow(date->value), "1965-03-02 09:30:00");
}

TEST_F(PropertyDialogs, UnreadableDateClosesTheEditorAsCancelled) {
  CMetaDataDateTime* date = Add<CMetaDataDateTime>(u"DateTime", u"Due", u"[Today]");
  // "[Today]" does not read as a date, so the double click leaves no editor open and the "click 1"
  // goes to the properties dialog.
  backend_->QueueActions({"dblclick 1016 0", "click 1"});
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdOk);
  EXPECT_EQ(backend_->dialogsShown().size(), 1u);  // the editor never showed
  EXPECT_EQ(Narrow(date->value), "[Today]");
  EXPECT_EQ(date->modified, 0);
}

TEST_F(PropertyDialogs, ChoiceWithoutValuePreselectsTheDefaultAndSameChoiceStoresNothing) {
  auto* status = Add<CMetaDataChoice>(u"Choice", u"Status", u"");
  status->choices = {u"Draft", u"Review", u"Final"};
  status->Default = u"Review";
  backend_->QueueActions({"dblclick 1016 0", "click 1", "click 1"});
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdOk);
  EXPECT_EQ(Narrow(backend_->dialogsShown().at(1).Find(1044)->text), "Review");
  // The column was empty and the user only confirmed, so the preselected default has become the
  // stored value.
  EXPECT_EQ(Narrow(status->value), "Review");
  // Cleared by hand so that a mark set by the second run would be noticed. That run confirms the
  // value already stored.
  status->modified = 0;
  backend_->QueueActions({"dblclick 1016 0", "click 1", "click 1"});
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdOk);
  EXPECT_EQ(status->modified, 0);
}

TEST_F(PropertyDialogs, LookupOffersNoneOnceAndNoneStoresEmpty) {
  auto* department = Add<CMetaDataLookup>(u"Lookup", u"Department", u"1;#Finance");
  department->lookupValues = {u"1;#Finance", u"2;#Legal"};
  department->loaded = true;
  // The first opening is cancelled with "click 2" and the second picks None. Opening the editor
  // twice shows whether the extra entry is added twice.
  backend_->QueueActions(
      {"dblclick 1016 0", "click 2", "dblclick 1016 0", "select 1044 \"None\"", "click 1", "click 1"});
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdOk);
  // The editor puts None at the front of the column's own list, where it stays even after a
  // cancel, so code that indexes this list must allow for it.
  EXPECT_EQ(department->lookupValues, (std::vector<std::u16string>{u"None", u"1;#Finance", u"2;#Legal"}));
  // None is only a label in the list. It is stored as an empty value, and this counts as a change.
  EXPECT_EQ(Narrow(department->value), "");
  EXPECT_EQ(department->modified, 1);
}

TEST_F(PropertyDialogs, UrlEditorSplitsAndJoinsAddressAndDescription) {
  CMetaData* link = Add<CMetaData>(u"URL", u"Link", u"http://example.com/, Site");
  // The text without a valid address is refused and the editor stays open. Emptying the
  // description then leaves the address alone, with no comma after it.
  backend_->QueueActions({"dblclick 1016 0", "set 1032 not a url", "click 1", "set 1032 http://example.org/",
                          "set 1033 ", "click 1", "click 1"});
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdOk);
  const pd::DialogView& editor = backend_->dialogsShown().at(1);
  EXPECT_EQ(Narrow(editor.Find(1032)->text), "http://example.com/");
  EXPECT_EQ(Narrow(editor.Find(1033)->text), "Site");
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Invalid URL. Please check the URL and try again."}));
  EXPECT_EQ(Narrow(link->value), "http://example.org/");
}

TEST_F(PropertyDialogs, MultiChoiceStoresTheServersFormOnlyWhenChanged) {
  auto* audience = Add<CMetaDataChoice>(u"MultiChoice", u"Audience", u";#Red;#Blue;#");
  audience->choices = {u"Red", u"Dark Red", u"Blue"};
  // The first opening is confirmed unchanged; the second unticks row 2, Blue. What remains is
  // ";#Red;#", with a separator at both ends.
  backend_->QueueActions(
      {"dblclick 1016 0", "click 1", "dblclick 1016 0", "toggle 1064 2", "click 1", "click 1"});
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdOk);
  // The first opening, so the ticks are those read from the stored value, before the toggle.
  const pd::ControlView* rows = backend_->dialogsShown().at(1).Find(1064);
  ASSERT_EQ(rows->rows.size(), 3u);
  EXPECT_EQ(rows->rows[0].checked, true);
  EXPECT_EQ(rows->rows[1].checked, false);  // "Red" occurs in "Dark Red" but is another choice
  EXPECT_EQ(rows->rows[2].checked, true);
  EXPECT_EQ(Narrow(audience->value), ";#Red;#");
  EXPECT_EQ(audience->modified, 1);
}

TEST_F(PropertyDialogs, MultiLookupStoresPairsWithoutATrailingSeparator) {
  auto* related = Add<CMetaDataLookup>(u"LookupMulti", u"Related", u"1;#Finance");
  // "11;#Finance East" contains the text "1;#Finance", so a plain substring search in the value
  // would tick it by mistake.
  related->lookupValues = {u"1;#Finance", u"11;#Finance East", u"3;#Sales"};
  related->loaded = true;
  backend_->QueueActions({"dblclick 1016 0", "select 1064 2", "click 1", "click 1"});
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdOk);
  const pd::ControlView* rows = backend_->dialogsShown().at(1).Find(1064);
  EXPECT_EQ(rows->rows[1].checked, false);
  // Unlike multiple choices, lookup pairs have separators only between them: id, name, id, name.
  EXPECT_EQ(Narrow(related->value), "1;#Finance;#3;#Sales");
}

TEST_F(PropertyDialogs, PeopleEditorAddsPickedPeopleToTheValue) {
  auto* reviewers = Add<CMetaDataPersonGroup>(u"UserMulti", u"Reviewers", u"7;#Alice", true);
  reviewers->members = {PrincipalInfo{u"Bob", u"X\\bob", u"", u"", u"", u"User", u"12"},
                        PrincipalInfo{u"Carol", u"X\\carol", u"", u"", u"", u"User", u"13"}};
  reviewers->UserSelectionScope = 5;  // limited to a group: the members are loaded already
  CEditPropUserGroupDlg editor(*reviewers, *session_);
  // Bob is added once with the button and then again by double click. In a column for several
  // people the double click does not close the editor, so "click 1" has to follow.
  backend_->QueueActions({"select 1068 0", "click 1069", "dblclick 1068 0", "click 1"});
  EXPECT_EQ(editor.DoModal(), pd::kIdOk);
  // Bob picked a second time is refused, with a word.
  EXPECT_EQ(Narrow(backend_->views().back().Find(1070)->text), "Alice; Bob");
  // New people go after the stored ones, each as id and name; the 12 comes from Bob's member
  // entry.
  EXPECT_EQ(Narrow(reviewers->value), "7;#Alice;#12;#Bob");

  // Control 1067 empties the selection. OK is refused because the column is required, and the
  // cancel afterwards has to leave the stored people alone.
  CEditPropUserGroupDlg cleared(*reviewers, *session_);
  backend_->QueueActions({"click 1067", "click 1", "click 2"});
  EXPECT_EQ(cleared.DoModal(), pd::kIdCancel);
  // The first message belongs to the editor before, the second to this one.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Bob has already been chosen.",
                                                  "You must specify a value for this required field."}));
  EXPECT_EQ(Narrow(reviewers->value), "7;#Alice;#12;#Bob");
}

TEST_F(PropertyDialogs, SinglePersonDoubleClickPicksAndCloses) {
  auto* owner = Add<CMetaDataPersonGroup>(u"User", u"Owner", u"7;#Alice");
  owner->UserSelectionScope = 5;
  owner->members = {PrincipalInfo{u"Bob", u"X\\bob", u"", u"", u"", u"User", u"12"}};
  CEditPropUserGroupDlg editor(*owner, *session_);
  // No "click 1" follows: in a column for one person the double click both picks and confirms, and
  // Bob replaces Alice instead of joining her.
  backend_->QueueActions({"dblclick 1068 0"});
  EXPECT_EQ(editor.DoModal(), pd::kIdOk);
  EXPECT_EQ(Narrow(owner->value), "12;#Bob");
}

// Adds a small term tree to the fixture, with France below Europe and Asia next to Europe, so the
// tests can refer to terms by fixed row numbers.
class TermEditor : public PropertyDialogs {
 protected:
  // Every call adds another column to the session, so a test that calls it in a loop must use the
  // pointer it gets back.
  CMetaDataTaxonomy* Terms(const char16_t* type, const char16_t* value, bool pathMode) {
    auto* keywords = Add<CMetaDataTaxonomy>(type, u"Keywords", value);
    keywords->rootText = TermKey(u"Regions", 0);
    keywords->terms.emplace(TermKey(u"Regions", 0), std::make_pair(TermKey(u"Europe", 1), u"id-eu"));
    keywords->terms.emplace(TermKey(u"Regions", 0), std::make_pair(TermKey(u"Asia", 1), u"id-as"));
    // The parent key has to match Europe's own key in label and depth, or France would not hang
    // below it.
    keywords->terms.emplace(TermKey(u"Europe", 1), std::make_pair(TermKey(u"France", 2), u"id-fr"));
    keywords->pathMode = pathMode;
    return keywords;
  }
};

TEST_F(TermEditor, ShowsTheTreeAndPicksWithPaths) {
  CMetaDataTaxonomy* keywords = Terms(u"TaxonomyFieldTypeMulti", u"Asia|id-as", true);
  CEditPropMetadataDlg editor(*keywords);
  // Rows: 0 Regions, 1 Europe, 2 France, 3 Asia.
  backend_->QueueActions({"select 1066 0", "click 1053", "select 1066 2", "click 1053", "click 1"});
  EXPECT_EQ(editor.DoModal(), pd::kIdOk);
  const pd::ControlView* tree = backend_->dialogsShown().at(0).Find(1066);
  ASSERT_EQ(tree->rows.size(), 4u);
  EXPECT_EQ(tree->rows[0].cells[0], u"Regions");
  // The images checked are 0 for the term set root, 1 for Europe, which has a child, and 2 for
  // Asia, which has none.
  EXPECT_EQ(tree->rows[0].image, 0);
  EXPECT_EQ(tree->rows[1].image, 1);
  EXPECT_EQ(tree->rows[2].level, 2);
  EXPECT_EQ(tree->rows[3].image, 2);
  EXPECT_TRUE(tree->rows[3].selected);
  // The box shows paths without ids. The attempt to add the root left no trace, and the path of
  // France starts at Europe, leaving out Regions.
  EXPECT_EQ(Narrow(backend_->views().back().Find(1032)->text), "Asia; Europe:France");
  EXPECT_EQ(Narrow(keywords->value), "Asia|id-as;Europe:France|id-fr");
}

TEST_F(TermEditor, SingleValueDoubleClickStoresAndCloses) {
  CMetaDataTaxonomy* region = Terms(u"TaxonomyFieldType", u"", false);
  CEditPropMetadataDlg editor(*region);
  backend_->QueueActions({"dblclick 1066 2"});
  EXPECT_EQ(editor.DoModal(), pd::kIdOk);
  // Without path mode only the label is stored, so there is no "Europe:" before France.
  EXPECT_EQ(Narrow(region->value), "France|id-fr");
}

// A stored term is found by its id wherever it sits now, and by its label
// (a path in path mode) only when it has no id.
TEST_F(TermEditor, StoredTermsAreSelectedByIdThenByPath) {
  struct Case {
    const char16_t* value;
    bool pathMode;
    int selectedRow;  // -1: none; rows 0 Regions, 1 Europe, 2 France, 3 Asia
  };
  // "Gaul:France|id-fr" still selects row 2 through its id, and "Asia|id-fr" selects France
  // because the id outweighs the label. A bare "France" matches in label mode only, since its path
  // is "Europe:France".
  const Case cases[] = {
      {u"Europe:France|id-fr", true, 2}, {u"Gaul:France|id-fr", true, 2},  // the term moved
      {u"Europe:France", true, 2},       {u"France", true, -1},           {u"France", false, 2},
      {u"Asia|id-fr", false, 2},         {u"Mars|id-none", false, -1},
  };
  for (const Case& c : cases) {
    CMetaDataTaxonomy* region = Terms(u"TaxonomyFieldType", c.value, c.pathMode);
    CEditPropMetadataDlg editor(*region);
    backend_->QueueActions({"click 1"});
    EXPECT_EQ(editor.DoModal(), pd::kIdOk);
    // Each pass opens one more dialog, so the current one is the last in the record.
    const pd::ControlView* tree = backend_->dialogsShown().back().Find(1066);
    ASSERT_EQ(tree->rows.size(), 4u);
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(tree->rows[static_cast<std::size_t>(row)].selected, row == c.selectedRow)
          << Narrow(c.value) << " row " << row;
    }
    // OK without a pick keeps the text as stored, even where no row matched or the path is out of
    // date.
    EXPECT_EQ(Narrow(region->value), Narrow(c.value));
    EXPECT_EQ(region->modified, 0);
  }
}

TEST_F(TermEditor, AddingToPathTermsKeepsTheStoredOnesAndSkipsARepeat) {
  CMetaDataTaxonomy* keywords = Terms(u"TaxonomyFieldTypeMulti", u"Gaul:France|id-fr;Mars|id-mars", true);
  CEditPropMetadataDlg editor(*keywords);
  // Row 2 is France, which is already present under the same id although its stored path differs,
  // so it is not added again. Row 3 is Asia, whose path is just its label because it sits directly
  // below the root.
  backend_->QueueActions({"select 1066 2", "click 1053", "select 1066 3", "click 1053", "click 1"});
  EXPECT_EQ(editor.DoModal(), pd::kIdOk);
  // France is there already (by id); Mars is not in the tree but stays.
  EXPECT_EQ(Narrow(keywords->value), "Gaul:France|id-fr;Mars|id-mars;Asia|id-as");
  EXPECT_EQ(Narrow(backend_->views().back().Find(1032)->text), "Gaul:France; Mars; Asia");
}

TEST_F(TermEditor, TheTermSetRootIsRefusedWithAReason) {
  CMetaDataTaxonomy* region = Terms(u"TaxonomyFieldType", u"Asia|id-as", false);
  CEditPropMetadataDlg editor(*region);
  // Tries the root with the Add button and with a double click. Each attempt shows the message,
  // and the double click must not close the editor, since "click 1" is still to come.
  backend_->QueueActions({"select 1066 0", "click 1053", "dblclick 1066 0", "click 1"});
  EXPECT_EQ(editor.DoModal(), pd::kIdOk);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>(2,
                                                  "The term set itself cannot be chosen as a value.\r\n"
                                                  "Select one of its terms and click Add.")));
  // The refused picks neither replaced Asia nor set the mark, although the editor was closed with
  // OK.
  EXPECT_EQ(Narrow(region->value), "Asia|id-as");
  EXPECT_EQ(region->modified, 0);
}

TEST_F(PropertyDialogs, MultiChoiceShowsAndKeepsFillInValues) {
  auto* audience = Add<CMetaDataChoice>(u"MultiChoice", u"Audience", u";#Teal;#Red;#Sky;#");
  audience->choices = {u"Red", u"Blue"};
  CEditPropMultiChoicesDlg looked(*audience);
  backend_->QueueActions({"click 2"});
  EXPECT_EQ(looked.DoModal(), pd::kIdCancel);
  // Rows: 0 Red, 1 Blue, then the fill-ins 2 Teal, 3 Sky.
  CEditPropMultiChoicesDlg editor(*audience);
  backend_->QueueActions({"toggle 1064 1", "toggle 1064 3", "click 1"});
  EXPECT_EQ(editor.DoModal(), pd::kIdOk);
  // Dialog 0 is the editor that was cancelled, which shows the stored value as it was read, before
  // the toggles.
  const pd::ControlView* rows = backend_->dialogsShown().at(0).Find(1064);
  ASSERT_EQ(rows->rows.size(), 4u);
  EXPECT_EQ(rows->rows[2].cells[0], u"Teal");
  EXPECT_EQ(rows->rows[2].checked, true);
  EXPECT_EQ(rows->rows[3].checked, true);
  EXPECT_EQ(rows->rows[1].checked, false);
  // The toggles add Blue and drop Sky. The result is written in row order, so Teal moves from
  // first place to behind the listed choices.
  EXPECT_EQ(Narrow(audience->value), ";#Red;#Blue;#Teal;#");
}

TEST_F(PropertyDialogs, MultiLookupKeepsValuesItsListDoesNotHold) {
  auto* related = Add<CMetaDataLookup>(u"LookupMulti", u"Related", u"1;#Finance;#9;#Archive Dept");
  related->lookupValues = {u"1;#Finance", u"3;#Sales"};
  related->loaded = true;
  CEditPropMultiLookupDlg editor(*related);
  // Row 1 is Sales. The ticked Archive Dept row is left alone and has to survive the rewrite of
  // the value.
  backend_->QueueActions({"toggle 1064 1", "click 1"});
  EXPECT_EQ(editor.DoModal(), pd::kIdOk);
  // Rows: 0 Finance, 1 Sales, then 2 Archive Dept, which only the value holds.
  const pd::ControlView* rows = backend_->dialogsShown().at(0).Find(1064);
  ASSERT_EQ(rows->rows.size(), 3u);
  EXPECT_EQ(rows->rows[2].cells[0], u"Archive Dept");
  EXPECT_EQ(rows->rows[2].checked, true);
  // Pairs from the list come first, and those held only by the value follow.
  EXPECT_EQ(Narrow(related->value), "1;#Finance;#3;#Sales;#9;#Archive Dept");
}

// Each editor's long list takes `filter`; what is picked after it is the
// entry shown, and ticks outside the filter stay in the value.
TEST_F(PropertyDialogs, FilteredEditorListsPickTheShownEntry) {
  auto* department = Add<CMetaDataLookup>(u"Lookup", u"Department", u"1;#Finance");
  department->lookupValues = {u"1;#Finance", u"2;#Legal", u"3;#Sales"};
  department->loaded = true;
  auto* related = Add<CMetaDataLookup>(u"LookupMulti", u"Related", u"1;#Finance");
  related->lookupValues = {u"1;#Finance", u"3;#Sales", u"4;#Salvage"};
  related->loaded = true;
  // Row numbers after a filter count only the entries shown, and case is ignored. LEG leaves Legal
  // as entry 0; sal leaves Sales as 0 and Salvage as 1, so toggle 1 ticks Salvage.
  backend_->QueueActions({"dblclick 1016 0", "filter LEG", "select 1044 0", "click 1",  // Department
                          "dblclick 1016 1", "filter sal", "toggle 1064 1", "click 1",  // Related
                          "click 1"});
  EXPECT_EQ(RunPropertiesDialog(), pd::kIdOk);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(backend_->refusals().empty()) << backend_->refusals().front();
  EXPECT_EQ(Narrow(department->value), "2;#Legal");
  // Finance was hidden by the filter while Salvage was ticked, and it is still part of the value.
  EXPECT_EQ(Narrow(related->value), "1;#Finance;#4;#Salvage");

  auto* reviewers = Add<CMetaDataPersonGroup>(u"UserMulti", u"Reviewers", u"");
  reviewers->members = {PrincipalInfo{u"Bob", u"X\\bob", u"", u"", u"", u"User", u"12"},
                        PrincipalInfo{u"Carol", u"X\\carol", u"", u"", u"", u"User", u"13"}};
  reviewers->UserSelectionScope = 5;
  CEditPropUserGroupDlg people(*reviewers, *session_);
  // In the full list row 0 is Bob; with the filter it is Carol.
  backend_->QueueActions({"filter carol", "select 1068 0", "click 1069", "click 1"});
  EXPECT_EQ(people.DoModal(), pd::kIdOk);
  EXPECT_EQ(Narrow(reviewers->value), "13;#Carol");
}

TEST_F(PropertyDialogs, UploadModeAppliesDefaultsOnceAndRepeatsWhileRequiredIsEmpty) {
  auto* status = Add<CMetaDataChoice>(u"Choice", u"Status", u"Final");
  status->choices = {u"Draft", u"Final"};
  // The default differs from the stored value Final, so the first round shows whether defaults
  // replace values that are already there.
  status->Default = u"Draft";
  CMetaDataText* code = Add<CMetaDataText>(u"Text", u"Code", u"", true);
  // Round one shows the default; the user picks Final and forgets the code.
  backend_->QueueActions({"dblclick 1016 0", "select 1044 \"Final\"", "click 1", "click 1",
                          // Round two keeps Final; the code is filled in.
                          "dblclick 1016 1", "set 1017 C-7", "click 1", "click 1"});
  EXPECT_EQ(RunPropertiesBeforeUpload(*session_, nullptr), pd::kIdOk);
  const auto& shown = backend_->dialogsShown();
  // The properties dialog and one editor in each of two rounds: 0 and 2 are the properties
  // dialogs, 1 and 3 the editors.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].Find(1016)->rows[0].cells[1], u"Draft");
  // Draft here would mean that the defaults had been applied again and had overwritten the user's
  // choice.
  EXPECT_EQ(shown[2].Find(1016)->rows[0].cells[1], u"Final");
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"The document could not be saved because some properties are "
                                      "missing. \r\nPlease fill in document properties required by "
                                      "the server."}));
  EXPECT_EQ(Narrow(status->value), "Final");
  EXPECT_EQ(Narrow(code->value), "C-7");

  // Cancel ends the call with kIdCancel, so a caller can tell it from a finished form.
  backend_->QueueActions({"click 2"});
  EXPECT_EQ(RunPropertiesBeforeUpload(*session_, nullptr), pd::kIdCancel);
}

}  // namespace
}  // namespace tarnwick
