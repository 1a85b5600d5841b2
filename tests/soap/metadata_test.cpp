#include "plugin/docs/metadata/metadata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "plugin/docs/metadata/column_readers.h"
#include "plugin/docs/metadata/metadata_conversions.h"
#include "plugin/docs/metadata/property_changes.h"
#include "tests/soap/soap_fixture.h"

namespace tarnwick {
namespace {

class MetaDataFieldTest : public SoapEngineTest {
 protected:
  void SetUp() override {
    SoapEngineTest::SetUp();
    ASSERT_EQ(ReadColumns(ParsedFixture("get_list_fields.xml"), &columns_, false), 1);
  }
  template <typename Column>
  Column& Get(const std::u16string& staticName) {
    for (const std::unique_ptr<CMetaData>& column : columns_) {
      if (column->StaticName == staticName) return dynamic_cast<Column&>(*column);
    }
    throw std::runtime_error("no such column");
  }
  MetadataColumns columns_;
};

TEST(MetaDataKinds, TypeTextsMapToKindsExactly) {
  struct Case {
    const char16_t* type;
    std::int32_t kind;
  };
  const Case cases[] = {
      {u"TaxonomyFieldType", 2},
      {u"TaxonomyFieldTypeMulti", 2},
      {u"Lookup", 3},
      {u"LookupMulti", 3},
      {u"Choice", 4},
      {u"MultiChoice", 4},
      {u"OutcomeChoice", 4},
      {u"Number", 5},
      {u"Currency", 5},
      {u"Text", 6},
      {u"DateTime", 7},
      {u"Note", 8},
      {u"User", 9},
      {u"UserMulti", 9},
      {u"Boolean", 1},
      {u"URL", 1},
      {u"DateOnly", 1},
      {u"text", 1},
      {u"", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KindOfType(c.type), c.kind)
        << std::string(c.type, c.type + std::char_traits<char16_t>::length(c.type));
    std::unique_ptr<CMetaData> made(CreateMetaData(c.kind));
    ASSERT_NE(made, nullptr);
  }
  std::unique_ptr<CMetaData> plain(CreateMetaData(77));
  EXPECT_EQ(typeid(*plain), typeid(CMetaData));
  std::unique_ptr<CMetaData> taxonomy(CreateMetaData(kKindTaxonomy));
  EXPECT_NE(dynamic_cast<CMetaDataTaxonomy*>(taxonomy.get()), nullptr);
  std::unique_ptr<CMetaData> people(CreateMetaData(kKindPersonGroup));
  EXPECT_NE(dynamic_cast<CMetaDataPersonGroup*>(people.get()), nullptr);

  EXPECT_EQ(std::u16string(kMetaDataTypeNames[0]), u"Number");
  EXPECT_EQ(std::u16string(kMetaDataTypeNames[10]), u"OutcomeChoice");
  EXPECT_EQ(std::u16string(kMetaDataTypeNames[16]), u"LookupMulti");
}

TEST_F(MetaDataFieldTest, CommonAttributesAndDefault) {
  auto& code = Get<CMetaDataText>(u"ProjectCode");
  EXPECT_EQ(code.Type, u"Text");
  EXPECT_EQ(code.DisplayName, u"Project Code");
  EXPECT_TRUE(code.IsRequired());
  EXPECT_EQ(code.MaxLength, 12);
  EXPECT_EQ(code.Default, u"");
  EXPECT_EQ(Get<CMetaDataDateTime>(u"DueDate").Default, u"[today]");
  EXPECT_EQ(Get<CMetaDataDateTime>(u"DueDate").Format, u"DateOnly");
  EXPECT_FALSE(Get<CMetaDataDateTime>(u"DueDate").IsRequired());
}

TEST_F(MetaDataFieldTest, NoteNumberAndChoiceDetails) {
  EXPECT_EQ(Get<CMetaDataMulText>(u"Summary").unlimitedLength, 0);

  auto& percent = Get<CMetaDataNumCur>(u"PercentComplete");
  EXPECT_EQ(percent.percentage, 1);
  EXPECT_EQ(percent.hasMinimum, 1);
  EXPECT_EQ(percent.hasMaximum, 1);
  EXPECT_EQ(percent.minimum, 0.0);
  EXPECT_EQ(percent.maximum, 1.0);
  // The flag, not the number, tells that no decimal count was given: decimals still reads 6 here,
  // so code must look at decimalsAbsent first.
  EXPECT_EQ(percent.decimalsAbsent, 1);
  EXPECT_EQ(percent.decimals, 6);

  auto& budget = Get<CMetaDataNumCur>(u"Budget");
  EXPECT_EQ(budget.minimum, 1234567.891);  // more digits than a float keeps
  // A maximum of 0.0 is no limit while hasMaximum is 0. Budget has a minimum above a million, so
  // treating that zero as a bound would leave no valid value.
  EXPECT_EQ(budget.hasMaximum, 0);
  EXPECT_EQ(budget.maximum, 0.0);
  EXPECT_EQ(budget.decimals, 2);
  EXPECT_EQ(budget.decimalsAbsent, 0);
  EXPECT_EQ(budget.LCID, 1033);
  EXPECT_EQ(budget.percentage, 0);

  auto& status = Get<CMetaDataChoice>(u"Status");
  EXPECT_EQ(status.choices, (std::vector<std::u16string>{u"Not Started", u"In Progress", u"Completed"}));
  EXPECT_EQ(status.Default, u"Not Started");
}

TEST_F(MetaDataFieldTest, PeopleLookupAndTaxonomyDetails) {
  auto& owner = Get<CMetaDataPersonGroup>(u"Owner");
  EXPECT_EQ(owner.allowGroups, 1);
  EXPECT_EQ(owner.List, u"UserInfo");
  EXPECT_EQ(owner.ShowField, u"ImnName");
  EXPECT_EQ(owner.UserSelectionScope, 5);

  EXPECT_EQ(Get<CMetaDataLookup>(u"Department").ShowField, u"Title");

  auto& region = Get<CMetaDataTaxonomy>(u"RegionTaxHTField0");
  // The text is a run of labelled parts without separators: Term and the lcid, SspId and its id,
  // then TermSetId and its id. The split below must return those three values unchanged.
  EXPECT_EQ(
      region.termSource,
      u"Term1033SspId5e3d7a1c-0000-4000-8000-00000000b001TermSetId9a8b7c6d-0000-4000-8000-00000000c002");
  TermSourceParts parts;
  ASSERT_TRUE(SplitTermSource(region.termSource, parts));
  EXPECT_EQ(parts.lcid, u"1033");
  EXPECT_EQ(parts.sspId, u"5e3d7a1c-0000-4000-8000-00000000b001");
  EXPECT_EQ(parts.termSetId, u"9a8b7c6d-0000-4000-8000-00000000c002");
  EXPECT_FALSE(parts.pathMode);
  // This column yields the lcid part alone, with neither an SspId nor a TermSetId label after it.
  EXPECT_EQ(Get<CMetaDataTaxonomy>(u"Orphan").termSource, u"Term1033");
}

TEST_F(MetaDataFieldTest, NoteWithoutLengthAttributeIsUnlimited) {
  const XmlResponseHolder answer = Parsed(
      "<Envelope><Body><GetListResponse><GetListResult><List><Fields>"
      "<Field Type=\"Note\" StaticName=\"N\" UnlimitedLengthInDocumentLibrary=\"false\"/>"
      "<Field Type=\"Note\" "
      "StaticName=\"M\"/></Fields></List></GetListResult></GetListResponse></Body></Envelope>");
  MetadataColumns notes;
  ASSERT_EQ(ReadColumns(answer, &notes, false), 1);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(dynamic_cast<CMetaDataMulText&>(*notes[0]).unlimitedLength, 1);  // exact "FALSE" only
  EXPECT_EQ(dynamic_cast<CMetaDataMulText&>(*notes[1]).unlimitedLength, 1);
}

// The hidden note of "Region 10" is "Region 10_0"; a Text column "Region 1"
// (or "Code" with a note "Code_0") must keep its own field.
TEST_F(MetaDataFieldTest, NoteCompanionLinksOnlyItsOwnTermColumn) {
  const XmlResponseHolder answer = Parsed(
      "<Envelope><Body><GetListResponse><GetListResult><List><Fields>"
      "<Field Type=\"Text\" DisplayName=\"Region 1\" StaticName=\"Region1\"/>"
      "<Field Type=\"TaxonomyFieldType\" DisplayName=\"Region 10\" StaticName=\"Region10\"/>"
      "<Field Type=\"Text\" DisplayName=\"Code\" StaticName=\"Code\"/>"
      "<Field Type=\"Note\" DisplayName=\"Region 10_0\" StaticName=\"Region10Note\" Hidden=\"TRUE\"/>"
      "<Field Type=\"Note\" DisplayName=\"Code_0\" StaticName=\"CodeNote\" Hidden=\"TRUE\"/>"
      "<Field Type=\"Note\" DisplayName=\"Region 10__00\" StaticName=\"Stray\" Hidden=\"TRUE\"/>"
      "</Fields></List></GetListResult></GetListResponse></Body></Envelope>");
  MetadataColumns columns;
  ASSERT_EQ(ReadColumns(answer, &columns, false), 1);
  std::vector<std::u16string> names;
  for (const std::unique_ptr<CMetaData>& column : columns) names.push_back(column->StaticName);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Region1", u"Region10Note", u"Code"}));
}

TEST(MetaDataTermSource, SplitsTermAndPathFormsOrRefuses) {
  TermSourceParts parts;
  ASSERT_TRUE(SplitTermSource(u"Path1031SspIdSTermSetIdT", parts));
  EXPECT_TRUE(parts.pathMode);
  EXPECT_EQ(parts.lcid, u"1031");
  EXPECT_EQ(parts.sspId, u"S");
  EXPECT_EQ(parts.termSetId, u"T");
  // Refused in turn for a wrong leading word, no SspId part, no TermSetId part, and empty text.
  // Only the return value is checked, so parts must not be relied on after a refusal.
  for (const char16_t* refused :
       {u"Label1033SspIdSTermSetIdT", u"Term1033TermSetIdT", u"Term1033SspIdS", u""}) {
    EXPECT_FALSE(SplitTermSource(refused, parts));
  }
}

TEST(MetaDataConversions, DisplayTextsOfLookupAndTaxonomyValues) {
  struct Case {
    const char16_t* value;
    const char16_t* lookup;
  };
  // Ids drop out and the names are joined with "; ": 1;#Alice;#2;#Bob becomes Alice; Bob. A value
  // that opens with ;# holds names only, so A and B both stay, and an id with no name after it, as
  // in 5;#, is shown itself.
  for (const Case& c : {Case{u"1;#Alice;#2;#Bob", u"Alice; Bob"}, Case{u";#A;#B;#", u"A; B"},
                        Case{u"plain text", u"plain text"}, Case{u"5;#", u"5"}, Case{u"3;#Carol", u"Carol"},
                        Case{u"1;#A;#2;#B;#3;#C", u"A; B; C"}, Case{u"", u""}}) {
    EXPECT_EQ(LookupDisplayText(c.value), c.lookup);
  }
  // The lookup field holds the expected taxonomy text here. Each part between semicolons is cut at
  // its bar, and a part without a bar, such as tail, is kept whole.
  for (const Case& c : {Case{u"A|id1;B|id2", u"A; B"}, Case{u"A|id1", u"A"}, Case{u"no bar", u"no bar"},
                        Case{u"A|id1;tail", u"A; tail"}, Case{u"A|id1;B|id2;C|id3", u"A; B; C"}}) {
    EXPECT_EQ(TaxonomyDisplayText(c.value), c.lookup);
  }
  EXPECT_EQ(TaxonomyLabel(u"Europe|1c7e"), u"Europe");
  EXPECT_EQ(TaxonomyLabel(u"Europe"), u"Europe");
  // This is the same label, bar and number form that the term reader gives TermInfo::label, and an
  // empty label still gets its bar.
  EXPECT_EQ(TermKey(u"Europe", 2), u"Europe|2");
  EXPECT_EQ(TermKey(u"", 0), u"|0");
}

TEST(MetaDataConversions, NumberTextsAndBounds) {
  CMetaDataNumCur percent;
  percent.percentage = 1;
  percent.hasMinimum = percent.hasMaximum = 1;
  percent.minimum = 0;
  percent.maximum = 1;
  EXPECT_FALSE(AboveMaximum(percent, 100));
  EXPECT_TRUE(AboveMaximum(percent, 100.5));
  EXPECT_FALSE(AboveMaximum(percent, 100 + 5e-8));
  EXPECT_FALSE(BelowMinimum(percent, 0));
  EXPECT_TRUE(BelowMinimum(percent, -0.01));

  CMetaDataNumCur unbounded;  // defaults: minimum 1, maximum 0, but no bounds set
  EXPECT_FALSE(BelowMinimum(unbounded, -5));
  EXPECT_FALSE(AboveMaximum(unbounded, 5));

  CMetaDataNumCur range;
  range.minimum = 1.5;
  range.maximum = 2;
  range.decimalsAbsent = 1;
  EXPECT_EQ(RangeText(range, RangeBound::kMinimum), u"1.5");
  EXPECT_EQ(RangeText(range, RangeBound::kMaximum), u"2");
  range.decimalsAbsent = 0;
  range.decimals = 2;
  EXPECT_EQ(RangeText(range, RangeBound::kMinimum), u"1.50");
  range.decimals = 0;
  EXPECT_EQ(RangeText(range, RangeBound::kMaximum), u"2");
  EXPECT_EQ(RangeText(percent, RangeBound::kMaximum), u"100.000000");

  for (const char16_t* valid : {u"12", u"-1.5", u".5", u"", u"-"}) EXPECT_TRUE(IsValidNumberText(valid));
  for (const char16_t* invalid : {u"1.2.3", u"1-2", u"1e5", u" 1", u"1,5"})
    EXPECT_FALSE(IsValidNumberText(invalid));

  EXPECT_EQ(NumberValueText(1.5, false), u"1.5");
  EXPECT_EQ(NumberValueText(50, true), u"0.5");
  EXPECT_EQ(NumberValueText(100, false), u"100");
  EXPECT_EQ(NumberValueText(2e22, false), u"2E+22");  // the mantissa's zeros only
}

// What the server stores, the editors show and the ranges say all lose a
// fraction's padding the same way; the integer's own zeros stay.
TEST(NumberTexts, OnlyTheFractionLosesItsTrailingZeros) {
  struct Case {
    const char16_t* text;
    const char16_t* trimmed;
  };
  const Case cases[] = {
      {u"1.500", u"1.5"},
      {u"2.000", u"2"},
      {u"100.00", u"100"},
      {u"100", u"100"},
      {u"0.0", u"0"},
      {u"-0.250", u"-0.25"},
      {u"$1,234.50", u"$1,234.5"},
      {u"1.50E+10", u"1.50E+10"},
      {u"1..", u"1"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    std::u16string text = c.text;
    TrimFractionZeros(text);
    EXPECT_EQ(text, c.trimmed);
  }
}

// An edit keeps the value it replaced from its first recording, and only
// the edited columns take a value and a mark when the edits are applied.
TEST(PropertyChanges, RecordKeepsTheFirstValueAndApplyMarksOnlyEditedColumns) {
  CMetaData title, other, unknown;
  title.StaticName = u"Title";
  title.value = u"before";
  other.StaticName = u"Other";
  other.value = u"unchanged";
  unknown.StaticName = u"NotShown";
  PropertyChanges draft;
  EXPECT_TRUE(draft.empty());
  EXPECT_EQ(draft.ValueOf(title), u"before");
  draft.Record(title, u"edited once");
  draft.Record(title, u"edited twice");
  draft.Record(unknown, u"x");
  EXPECT_EQ(draft.ValueOf(title), u"edited twice");
  EXPECT_EQ(draft.ValueOf(other), u"unchanged");
  EXPECT_EQ(title.value, u"before");  // the draft leaves the column alone
  ASSERT_EQ(draft.list().size(), 2u);
  EXPECT_EQ(draft.list()[0].before, u"before");
  EXPECT_EQ(draft.list()[0].after, u"edited twice");
  EXPECT_EQ(draft.Find(u"Other"), nullptr);

  // Back to the value read is still an edit the user confirmed.
  draft.Record(title, u"before");
  ApplyChanges(draft, {&title, &other});
  EXPECT_EQ(title.value, u"before");
  EXPECT_EQ(title.modified, 1);
  EXPECT_EQ(other.value, u"unchanged");
  EXPECT_EQ(other.modified, 0);

  other.modified = 1;
  other.value = u"sent earlier";
  const std::vector<PropertyChange> marked = MarkedChanges({&other, &unknown, &title});
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(marked[0].column, u"Other");
  EXPECT_EQ(marked[0].after, u"sent earlier");
  EXPECT_EQ(marked[1].column, u"Title");
}

}  // namespace
}  // namespace tarnwick
