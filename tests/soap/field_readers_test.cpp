/*
 * Reads stored list and content type answers into a ColumnArray and checks which columns come out,
 * in what order and as which class. The last argument of ReadColumns chooses the source: false for
 * the list, true for the content type. The array deletes the columns it holds, so the tests never
 * free them.
 */
#include <gtest/gtest.h>

#include "plugin/docs/metadata/column_readers.h"
#include "plugin/docs/metadata/metadata.h"
#include "tests/soap/soap_fixture.h"

namespace tarnwick {
namespace {

class FieldReaderTest : public SoapEngineTest {};

// Keeps the array's order, so comparing the names also checks the sequence.
std::vector<std::u16string> StaticNames(const test::ColumnArray& columns) {
  std::vector<std::u16string> names;
  for (std::int32_t i = 0; i < columns.size(); ++i) names.push_back(columns.at(i)->StaticName);
  return names;
}

TEST_F(FieldReaderTest, ListFieldsKeepEditableColumnsAndLinkTheNoteCompanion) {
  test::ColumnArray columns;
  ASSERT_EQ(ReadColumns(ParsedFixture("get_list_fields.xml"), columns.handle(), false), 1);
  // Left out: FromBaseType, Hidden, JoinType INNER, Attachments, ReadOnly and the hidden notes.
  // Region reads through its note column; Orphan's note came before it and is not linked.
  EXPECT_EQ(StaticNames(columns),
            (std::vector<std::u16string>{u"ProjectCode", u"Summary", u"PercentComplete", u"Budget", u"Status",
                                         u"DueDate", u"Owner", u"Department", u"Reviewed",
                                         u"RegionTaxHTField0", u"Orphan"}));
  // The indexes below follow the name list above, so a column added or dropped there shifts them.
  EXPECT_NE(dynamic_cast<CMetaDataText*>(columns.at(0)), nullptr);
  EXPECT_NE(dynamic_cast<CMetaDataMulText*>(columns.at(1)), nullptr);
  EXPECT_NE(dynamic_cast<CMetaDataNumCur*>(columns.at(2)), nullptr);
  EXPECT_NE(dynamic_cast<CMetaDataNumCur*>(columns.at(3)), nullptr);
  EXPECT_NE(dynamic_cast<CMetaDataChoice*>(columns.at(4)), nullptr);
  EXPECT_NE(dynamic_cast<CMetaDataDateTime*>(columns.at(5)), nullptr);
  EXPECT_NE(dynamic_cast<CMetaDataPersonGroup*>(columns.at(6)), nullptr);
  EXPECT_NE(dynamic_cast<CMetaDataLookup*>(columns.at(7)), nullptr);
  // A dynamic_cast to the base would accept any of the subclasses; typeid demands a plain
  // CMetaData.
  EXPECT_EQ(typeid(*columns.at(8)), typeid(CMetaData));
  EXPECT_NE(dynamic_cast<CMetaDataTaxonomy*>(columns.at(9)), nullptr);
  // The linked column has the static name of the note, RegionTaxHTField0, but keeps Region as the
  // name shown.
  EXPECT_EQ(columns.at(9)->DisplayName, u"Region");
}

TEST_F(FieldReaderTest, ContentTypeFieldsComeFromTheContentType) {
  test::ColumnArray columns;
  ASSERT_EQ(ReadColumns(ParsedFixture("get_list_content_type.xml"), columns.handle(), true), 1);
  EXPECT_EQ(StaticNames(columns), std::vector<std::u16string>{u"ProjectCode"});
  EXPECT_TRUE(columns.at(0)->IsRequired());

  test::ColumnArray none;
  // The list answer has no ContentType, the content type answer no List.
  EXPECT_EQ(ReadColumns(ParsedFixture("get_list_content_type.xml"), none.handle(), false), 0);
  // Each answer is asked for with the other one's flag; both calls must give 0 and add no column.
  EXPECT_EQ(ReadColumns(ParsedFixture("get_list_fields.xml"), none.handle(), true), 0);
  EXPECT_EQ(none.size(), 0);
}

}  // namespace
}  // namespace tarnwick
