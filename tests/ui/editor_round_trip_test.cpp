// Every column kind through its editor: OK without an edit keeps the
// server's text byte for byte and marks nothing; one edit changes only its
// own column, in the server's form.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/docs/metadata/metadata_conversions.h"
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

// Builds one column for each table row, hands them all to a single session and runs each column's
// editor against a scripted dialog backend. The fixture keeps a pointer to each column and a copy
// of its starting text, so a test can compare by row index after any number of editor runs.
// Actions have to be queued before an editor opens, because DoModal returns only when the dialog
// has closed. One test opens the editors without an edit; the other resets the columns, edits one
// per pass and checks them all.
std::string Narrow(const std::u16string& text) { return Utf8FromUtf16(text); }

// A 5 followed by forty zeros, typed in full by the "Number 1E+30" row, which expects it to be
// stored in exponent form as 5E+40.
const std::u16string kBigDigits = u"5" + std::u16string(40, u'0');

std::unique_ptr<CMetaData> Number(const char16_t* type, const char16_t* value, int decimals, bool percentage,
                                  int lcid) {
  auto column = std::make_unique<CMetaDataNumCur>();
  column->Type = type;
  column->value = value;
  // A negative argument means the column states no decimals: -1 gives 6 here and sets
  // decimalsAbsent below, while 0 and 2 are kept as given.
  column->decimals = decimals < 0 ? 6 : decimals;
  column->decimalsAbsent = decimals < 0;
  column->percentage = percentage;
  column->LCID = lcid;
  return column;
}

// For kinds that need no more than a type and a value. Boolean and URL columns pass the base class
// CMetaData itself, so only their Type text tells them apart.
template <typename Column>
std::unique_ptr<CMetaData> Plain(const char16_t* type, const char16_t* value) {
  auto column = std::make_unique<Column>();
  column->Type = type;
  column->value = value;
  return column;
}

std::unique_ptr<CMetaData> Choice(const char16_t* type, const char16_t* value) {
  auto column = std::make_unique<CMetaDataChoice>();
  column->Type = type;
  column->value = value;
  // Positions count: the MultiChoice row toggles entry 4, Blue. Custom, Teal and Sky are absent
  // from this list, which is what makes them fill-in values.
  column->choices = {u"Draft", u"Review", u"Final", u"Red", u"Blue"};
  return column;
}

std::unique_ptr<CMetaData> Date(const char16_t* value, const char16_t* format) {
  auto column = std::make_unique<CMetaDataDateTime>();
  column->Type = u"DateTime";
  column->value = value;
  column->Format = format;
  return column;
}

std::unique_ptr<CMetaData> People(const char16_t* type, const char16_t* value) {
  auto column = std::make_unique<CMetaDataPersonGroup>();
  column->Type = type;
  column->value = value;
  column->UserSelectionScope = 5;  // a group's members, loaded already
  // Bob is the only member, so list row 0 is Bob and picking him yields "12;#Bob". Alice and Carol
  // exist only in the stored values.
  column->members = {PrincipalInfo{u"Bob", u"X\\bob", u"", u"", u"", u"User", u"12"}};
  return column;
}

std::unique_ptr<CMetaData> Lookup(const char16_t* type, const char16_t* value) {
  auto column = std::make_unique<CMetaDataLookup>();
  column->Type = type;
  column->value = value;
  column->lookupValues = {u"1;#Finance", u"2;#Legal", u"3;#Sales"};
  // The list above is complete as it stands, so the column is marked as loaded before an editor
  // sees it.
  column->loaded = true;
  return column;
}

// Tree rows: 0 Regions, 1 Europe, 2 France, 3 Asia.
std::unique_ptr<CMetaData> Terms(const char16_t* type, const char16_t* value, bool pathMode) {
  auto column = std::make_unique<CMetaDataTaxonomy>();
  column->Type = type;
  column->value = value;
  // A term's key joins its label with its depth, and each entry below maps a parent's key to a
  // child's key and id. Europe goes in before Asia, matching the row numbers that the edits rely
  // on.
  column->rootText = TermKey(u"Regions", 0);
  column->terms.emplace(TermKey(u"Regions", 0), std::make_pair(TermKey(u"Europe", 1), u"id-eu"));
  column->terms.emplace(TermKey(u"Regions", 0), std::make_pair(TermKey(u"Asia", 1), u"id-as"));
  column->terms.emplace(TermKey(u"Europe", 1), std::make_pair(TermKey(u"France", 2), u"id-fr"));
  column->pathMode = pathMode;
  return column;
}

struct Row {
  const char* name;
  // A factory instead of a finished column, because the session takes ownership of the columns and
  // each test's SetUp needs new ones.
  std::function<std::unique_ptr<CMetaData>()> make;
  std::vector<std::string> edit;  // the editor's actions before OK
  std::u16string edited;          // the value the edit stores
};

// Built once and shared. A row's index is also the index of its column in columns_ and served_, so
// the three must keep the same order.
const std::vector<Row>& Rows() {
  // Stored forms differ from what is typed: 25 in the percentage row becomes 0.25. Multiple
  // choices and lookups are written in list order with fill-ins last, so ticking Blue in
  // ";#Red;#Teal;#Sky;#" puts it right after Red. People and terms are appended at the end
  // instead.
  static const std::vector<Row> rows = {
      {"Text", [] { return Plain<CMetaDataText>(u"Text", u"  Plan A "); }, {"set 1017 Plan B"}, u"Plan B"},
      {"Note",
       [] { return Plain<CMetaDataMulText>(u"Note", u"Line one\r\nLine two\r\n"); },
       {"set 1026 One line"},
       u"One line"},
      {"Choice", [] { return Choice(u"Choice", u"Review"); }, {"select 1044 \"Final\""}, u"Final"},
      {"Choice with a fill-in value",
       [] { return Choice(u"Choice", u"Custom"); },
       {"select 1044 \"Draft\""},
       u"Draft"},
      {"MultiChoice with fill-in values",
       [] { return Choice(u"MultiChoice", u";#Red;#Teal;#Sky;#"); },
       {"toggle 1064 4"},
       u";#Red;#Blue;#Teal;#Sky;#"},
      {"Number", [] { return Number(u"Number", u"12.5", -1, false, 0); }, {"set 1032 13"}, u"13"},
      {"Number percentage", [] { return Number(u"Number", u"0.125", 0, true, 0); }, {"set 1032 25"}, u"0.25"},
      {"Number 1E+30",
       [] { return Number(u"Number", u"1E+30", -1, false, 0); },
       {"set 1032 " + Narrow(kBigDigits)},
       u"5E+40"},
      {"Number 5E+40", [] { return Number(u"Number", u"5E+40", -1, false, 0); }, {"set 1032 12"}, u"12"},
      {"Number 1.23E+100",
       [] { return Number(u"Number", u"1.23E+100", 2, false, 0); },
       {"set 1032 1000000000000000000000000000000"},
       u"1E+30"},
      {"Number -0.000001",
       [] { return Number(u"Number", u"-0.000001", 2, false, 0); },
       {"set 1032 -0.5"},
       u"-0.5"},
      {"Currency 1033",
       [] { return Number(u"Currency", u"2.345", 2, false, 1033); },
       {"set 1032 7.5"},
       u"7.5"},
      {"Currency 1031", [] { return Number(u"Currency", u"2.345", 2, false, 1031); }, {"set 1032 8"}, u"8"},
      {"Currency 1081",
       [] { return Number(u"Currency", u"1234567.891", 2, false, 1081); },
       {"set 1032 1234567.89"},
       u"1234567.89"},
      {"DateTime 1965",
       [] { return Date(u"1965-03-02T08:05:00Z", u"DateTime"); },
       {"set 1029 09:30"},
       u"1965-03-02 09:30:00"},
      {"DateTime date only",
       [] { return Date(u"2024-05-06T00:00:00Z", u"DateOnly"); },
       {"set 1027 2024-06-01"},
       u"2024-06-01 00:00:00"},
      {"DateTime empty",
       [] { return Date(u"", u"DateTime"); },
       {"set 1027 2024-06-01", "set 1029 14:30"},
       u"2024-06-01 14:30:00"},
      {"Boolean", [] { return Plain<CMetaData>(u"Boolean", u"1"); }, {"uncheck 1012"}, u"0"},
      {"URL with description",
       [] { return Plain<CMetaData>(u"URL", u"http://example.com/a, Site"); },
       {"set 1033 Home"},
       u"http://example.com/a, Home"},
      {"URL without description",
       [] { return Plain<CMetaData>(u"URL", u"http://example.com/a"); },
       {"set 1032 http://example.org/"},
       u"http://example.org/"},
      {"User", [] { return People(u"User", u"7;#Alice"); }, {"select 1068 0", "click 1069"}, u"12;#Bob"},
      {"UserMulti",
       [] { return People(u"UserMulti", u"7;#Alice;#9;#Carol"); },
       {"select 1068 0", "click 1069"},
       u"7;#Alice;#9;#Carol;#12;#Bob"},
      {"Lookup", [] { return Lookup(u"Lookup", u"1;#Finance"); }, {"select 1044 \"Legal\""}, u"2;#Legal"},
      {"LookupMulti",
       [] { return Lookup(u"LookupMulti", u"1;#Finance;#3;#Sales"); },
       {"toggle 1064 1"},
       u"1;#Finance;#2;#Legal;#3;#Sales"},
      {"Terms by label",
       [] { return Terms(u"TaxonomyFieldType", u"France|id-fr", false); },
       {"select 1066 3", "click 1053"},
       u"Asia|id-as"},
      {"Several terms by label",
       [] { return Terms(u"TaxonomyFieldTypeMulti", u"France|id-fr;Asia|id-as", false); },
       {"select 1066 1", "click 1053"},
       u"France|id-fr;Asia|id-as;Europe|id-eu"},
      {"Terms by path",
       [] { return Terms(u"TaxonomyFieldType", u"Europe:France|id-fr", true); },
       {"select 1066 3", "click 1053"},
       u"Asia|id-as"},
      {"Several terms by path",
       [] { return Terms(u"TaxonomyFieldTypeMulti", u"Europe:France|id-fr;Asia|id-as", true); },
       {"select 1066 1", "click 1053"},
       u"Europe:France|id-fr;Asia|id-as;Europe|id-eu"},
  };
  return rows;
}

// The editor the properties dialog opens for the column, on data already
// loaded.
std::unique_ptr<CBaseEditPropDlg> EditorOf(CMetaData& column, CSPDocInfo& session) {
  // The Type text picks the editor, not the C++ class, since one class serves several types.
  const std::u16string& type = column.Type;
  if (type == u"URL") return std::make_unique<CEditPropURLDlg>(&column);
  // The cast is to a reference, so a row whose Type does not fit its class throws std::bad_cast
  // instead of passing a null pointer on.
  if (type == u"MultiChoice")
    return std::make_unique<CEditPropMultiChoicesDlg>(dynamic_cast<CMetaDataChoice&>(column));
  if (type == u"LookupMulti")
    return std::make_unique<CEditPropMultiLookupDlg>(dynamic_cast<CMetaDataLookup&>(column));
  if (type == u"User" || type == u"UserMulti")
    return std::make_unique<CEditPropUserGroupDlg>(dynamic_cast<CMetaDataPersonGroup&>(column), session);
  // The prefix covers both the single and the Multi form of the type.
  if (type.starts_with(u"TaxonomyFieldType"))
    return std::make_unique<CEditPropMetadataDlg>(dynamic_cast<CMetaDataTaxonomy&>(column));
  // The remaining types, among them text, numbers, dates, Boolean and the single choice or lookup,
  // share this editor. It gets its column through SetProperty, before it is shown.
  auto editor = std::make_unique<CEditPropertyDlg>(nullptr);
  editor->SetProperty(&column);
  return editor;
}

class EditorRoundTrip : public BoundHostTest {
 protected:
  void SetUp() override {
    // The base class goes first so that the host is bound when the session is created; TearDown
    // undoes the two in reverse.
    BoundHostTest::SetUp();
    session_ = std::make_unique<CSPDocInfo>(u"http://sp.example.com/sites/demo/Shared%20Documents/a.pdf",
                                            false, false);
    MetadataColumns columns;
    for (const Row& row : Rows()) {
      std::unique_ptr<CMetaData> column = row.make();
      column->DisplayName = Utf16FromUtf8(row.name);
      column->StaticName = column->DisplayName;
      // Not required, so the empty DateTime row can be closed with OK and stay empty.
      column->Required = u"FALSE";
      // Taken before the move. The session then owns the column, and the pointer stays good
      // because moving a unique_ptr does not move the object it holds.
      columns_.push_back(column.get());
      served_.push_back(column->value);
      columns.push_back(std::move(column));
    }
    session_->AdoptMetadata(std::move(columns));
  }
  void TearDown() override {
    session_.reset();  // ends the session while the host is bound
    BoundHostTest::TearDown();
  }

  void RunEditor(std::size_t index, std::vector<std::string> actions) {
    // Each script ends with the OK button, so an empty action list means opening the editor and
    // confirming it untouched.
    actions.push_back("click 1");
    for (const std::string& line : actions) backend_->QueueActions({line});
    const std::unique_ptr<CBaseEditPropDlg> editor = EditorOf(*columns_[index], *session_);
    EXPECT_EQ(editor->DoModal(), pd::kIdOk) << Rows()[index].name;
  }

  dialogs_test::ScriptedBackendScope backend_;
  std::unique_ptr<CSPDocInfo> session_;
  std::vector<CMetaData*> columns_;
  std::vector<std::u16string> served_;
};

// Values such as "  Plan A " or 2.345 with two decimals would come back changed if an editor
// stored a trimmed or rounded text on a plain OK.
TEST_F(EditorRoundTrip, OkWithoutAnEditKeepsEveryValue) {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    RunEditor(i, {});
    EXPECT_EQ(Narrow(columns_[i]->value), Narrow(served_[i])) << Rows()[i].name;
    EXPECT_EQ(columns_[i]->modified, 0) << Rows()[i].name;
  }
  EXPECT_TRUE(backend_->refusals().empty());
}

TEST_F(EditorRoundTrip, OneEditChangesOnlyItsColumn) {
  for (std::size_t edited = 0; edited < columns_.size(); ++edited) {
    SCOPED_TRACE(Rows()[edited].name);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      // The pass before left its edited column with a new value and a mark. Only these two fields
      // are put back; anything else an editor changed in a column carries over to the next pass.
      columns_[i]->value = served_[i];
      columns_[i]->modified = 0;
    }
    // All editors run before anything is checked, so an edit that leaks into an earlier or a later
    // column shows up as well.
    for (std::size_t i = 0; i < columns_.size(); ++i)
      RunEditor(i, i == edited ? Rows()[i].edit : std::vector<std::string>{});
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const bool isEdited = i == edited;
      EXPECT_EQ(Narrow(columns_[i]->value), Narrow(isEdited ? Rows()[i].edited : served_[i]))
          << Rows()[i].name;
      // The edited column must carry the mark and the others must not, even though their editors
      // were also closed with OK.
      EXPECT_EQ(columns_[i]->modified, isEdited ? 1 : 0) << Rows()[i].name;
    }
  }
  EXPECT_TRUE(backend_->refusals().empty());
}

}  // namespace
}  // namespace tarnwick
