#include <gtest/gtest.h>

#include "plugin/docs/metadata/column_readers.h"
#include "plugin/docs/metadata/metadata.h"
#include "tests/soap/soap_fixture.h"

namespace tarnwick {
namespace {

class FieldReaderTest : public SoapEngineTest {};

std::vector<std::u16string> StaticNames(const MetadataColumns& columns) {
  std::vector<std::u16string> names;
  for (const std::unique_ptr<CMetaData>& column : columns) names.push_back(column->StaticName);
  return names;
}

TEST_F(FieldReaderTest, ListFieldsKeepEditableColumnsAndLinkTheNoteCompanion) {
  MetadataColumns columns;
  ASSERT_EQ(ReadColumns(ParsedFixture("get_list_fields.xml"), &columns, false), 1);
  // Left out: FromBaseType, Hidden, JoinType INNER, Attachments, ReadOnly and the hidden notes.
  // Region reads through its note column; Orphan's note came before it and is not linked.
  EXPECT_EQ(StaticNames(columns),
            (std::vector<std::u16string>{u"ProjectCode", u"Summary", u"PercentComplete", u"Budget", u"Status",
                                         u"DueDate", u"Owner", u"Department", u"Reviewed",
                                         u"RegionTaxHTField0", u"Orphan"}));
  EXPECT_NE(dynamic_cast<CMetaDataText*>(columns[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<CMetaDataMulText*>(columns[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<CMetaDataNumCur*>(columns[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<CMetaDataNumCur*>(columns[3].get()), nullptr);
  EXPECT_NE(dynamic_cast<CMetaDataChoice*>(columns[4].get()), nullptr);
  EXPECT_NE(dynamic_cast<CMetaDataDateTime*>(columns[5].get()), nullptr);
  EXPECT_NE(dynamic_cast<CMetaDataPersonGroup*>(columns[6].get()), nullptr);
  EXPECT_NE(dynamic_cast<CMetaDataLookup*>(columns[7].get()), nullptr);
  EXPECT_EQ(typeid(*columns[8]), typeid(CMetaData));
  EXPECT_NE(dynamic_cast<CMetaDataTaxonomy*>(columns[9].get()), nullptr);
  EXPECT_EQ(columns[9]->DisplayName, u"Region");
}

TEST_F(FieldReaderTest, ContentTypeFieldsComeFromTheContentType) {
  MetadataColumns columns;
  ASSERT_EQ(ReadColumns(ParsedFixture("get_list_content_type.xml"), &columns, true), 1);
  EXPECT_EQ(StaticNames(columns), std::vector<std::u16string>{u"ProjectCode"});
  EXPECT_TRUE(columns[0]->IsRequired());

  MetadataColumns none;
  // The list answer has no ContentType, the content type answer no List.
  EXPECT_EQ(ReadColumns(ParsedFixture("get_list_content_type.xml"), &none, false), 0);
  EXPECT_EQ(ReadColumns(ParsedFixture("get_list_fields.xml"), &none, true), 0);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace tarnwick
