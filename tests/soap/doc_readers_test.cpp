#include <gtest/gtest.h>

#include "plugin/docs/metadata/metadata.h"
#include "tests/soap/soap_fixture.h"

namespace tarnwick {
namespace {

class DocReaderTest : public SoapEngineTest {};

// A SOAP answer whose result element `result` (inside `response`) holds `text`.
std::string BooleanAnswer(const std::string& response, const std::string& result, const std::string& text) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" + response +
         " xmlns=\"http://schemas.microsoft.com/sharepoint/soap/\"><" + result + ">" + text + "</" + result +
         "></" + response + "></soap:Body></soap:Envelope>";
}

TEST_F(DocReaderTest, CheckOutUndoAndCheckInAnswerTrueOnlyForTrue) {
  using Reader = int (CDocWebServices::*)();
  struct Case {
    Reader reader;
    std::string response, result;
  };
  const Case cases[] = {
      {&CDocWebServices::ReadCheckOutResult, "CheckOutFileResponse", "CheckOutFileResult"},
      {&CDocWebServices::ReadUndoCheckOutResult, "UndoCheckOutResponse", "UndoCheckOutResult"},
      {&CDocWebServices::ReadCheckInResult, "CheckInFileResponse", "CheckInFileResult"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((Answered(BooleanAnswer(c.response, c.result, "true")).*c.reader)(), 1) << c.result;
    EXPECT_EQ((Answered(BooleanAnswer(c.response, c.result, "false")).*c.reader)(), 0) << c.result;
    EXPECT_EQ((Answered(BooleanAnswer(c.response, c.result, "TRUE")).*c.reader)(), 0) << c.result;
    EXPECT_EQ((Answered(BooleanAnswer(c.response, "Other", "true")).*c.reader)(), 0) << c.result;
    EXPECT_EQ((Answered("not xml").*c.reader)(), 0) << c.result;
  }
  EXPECT_EQ(AnsweredWith("check_out_file.xml").ReadCheckOutResult(), 1);
  // The answer of an earlier SOAP call is not read after a raw request.
  AnsweredWith("check_out_file.xml").bodyKind = kBodyRaw;
  EXPECT_EQ(engine_->ReadCheckOutResult(), 0);
}

TEST_F(DocReaderTest, UrlSegmentsGiveListAndItemEvenWhenTheResultIsNotTrue) {
  std::u16string list = u"old", item = u"old";
  EXPECT_EQ(AnsweredWith("url_segments.xml").ReadUrlSegments(list, item), 1);
  EXPECT_EQ(list, u"{6f2b1a7c-90d3-4c1e-8e55-3a6d2c9b0f41}");
  EXPECT_EQ(item, u"12");

  list = item = u"old";
  EXPECT_EQ(
      Answered("<Envelope><Body><GetURLSegmentsResponse><GetURLSegmentsResult>false</GetURLSegmentsResult>"
               "<strListID>{L}</strListID></GetURLSegmentsResponse></Body></Envelope>")
          .ReadUrlSegments(list, item),
      0);
  EXPECT_EQ(list, u"{L}");
  EXPECT_EQ(item, u"old");  // a missing output keeps its value
}

TEST_F(DocReaderTest, WebUrlIsTheResultText) {
  std::u16string url;
  EXPECT_EQ(AnsweredWith("web_url_from_page_url.xml").ReadWebUrl(url), 1);
  EXPECT_EQ(url, u"http://sp.example.com/sites/team");
  url = u"kept";
  EXPECT_EQ(Answered(BooleanAnswer("WebUrlFromPageUrlResponse", "Other", "x")).ReadWebUrl(url), 0);
  EXPECT_EQ(url, u"kept");
}

TEST_F(DocReaderTest, ListItemFillsColumnsAndRequestedTexts) {
  test::ColumnArray columns;
  for (const char16_t* name : {u"Title", u"Region", u"Missing"}) {
    CMetaData* column = CreateMetaData(kKindPlain);
    column->StaticName = name;
    column->value = u"stale";
    columns.Add(column);
  }
  std::u16string contentType, contentTypeId, itemId, lastModified, checkoutUser;
  ListItemRequest request{columns.handle(), &contentType,  &contentTypeId,
                          &itemId,          &lastModified, &checkoutUser};
  EXPECT_EQ(AnsweredWith("get_list_items_document.xml").ReadListItem(request), 1);
  EXPECT_EQ(columns.at(0)->value, u"Quarterly & Plan");
  EXPECT_EQ(columns.at(1)->value, u"Europe|1c7e0d44-2f21-4f6a-9b0c-8a1c9d2b3e4f");
  EXPECT_EQ(columns.at(2)->value, u"");
  EXPECT_EQ(contentType, u"Document");
  EXPECT_EQ(contentTypeId, u"0x010100C5A1E2B3D4");
  EXPECT_EQ(itemId, u"7");
  EXPECT_EQ(lastModified, u"2014-05-06 10:11:12");
  EXPECT_EQ(checkoutUser, u"Ben Smith");

  // Only the requested outputs are written; a value without "#" stays whole.
  ListItemRequest onlyModified;
  std::u16string modified;
  onlyModified.lastModified = &modified;
  Answered(
      "<Envelope><Body><GetListItemsResponse><GetListItemsResult><listitems><data><row "
      "ows_Last_x0020_Modified=\"2014-05-06\"/></data></listitems></GetListItemsResult>"
      "</GetListItemsResponse></Body></Envelope>");
  EXPECT_EQ(engine_->ReadListItem(onlyModified), 1);
  EXPECT_EQ(modified, u"2014-05-06");
}

TEST_F(DocReaderTest, ListItemWithoutRowStillSucceeds) {
  std::u16string itemId = u"kept";
  ListItemRequest request;
  request.itemId = &itemId;
  EXPECT_EQ(Answered("<Envelope><Body/></Envelope>").ReadListItem(request), 1);
  EXPECT_EQ(itemId, u"kept");
  EXPECT_EQ(Answered("<Envelope><Body>").ReadListItem(request), 0);
}

TEST_F(DocReaderTest, UpdateResultFollowsTheErrorCode) {
  EXPECT_EQ(AnsweredWith("update_list_items.xml").ReadUpdateResult(), 1);
  std::string failed = Fixture("update_list_items.xml");
  failed.replace(failed.find("0x00000000"), 10, "0x81020016");
  EXPECT_EQ(Answered(failed).ReadUpdateResult(), 0);
  EXPECT_EQ(Answered("<Envelope><Body><UpdateListItemsResponse><UpdateListItemsResult/>"
                     "</UpdateListItemsResponse></Body></Envelope>")
                .ReadUpdateResult(),
            1);
  EXPECT_EQ(Answered("").ReadUpdateResult(), 0);
}

TEST_F(DocReaderTest, VersionsTakeTheMarkedVersion) {
  std::u16string major = u"-", minor = u"-";
  EXPECT_EQ(AnsweredWith("get_versions.xml").ReadVersions(major, minor), 1);
  EXPECT_EQ(major, u"2");
  EXPECT_EQ(minor, u"1");

  std::string disabled = Fixture("get_versions.xml");
  disabled.replace(disabled.find("<versioning enabled=\"1\""), 23, "<versioning enabled=\"0\"");
  major = minor = u"-";
  EXPECT_EQ(Answered(disabled).ReadVersions(major, minor), 1);
  EXPECT_EQ(major, u"-");

  // A marked version without "." is passed over.
  EXPECT_EQ(
      Answered("<Envelope><Body><GetVersionsResponse><GetVersionsResult><results><versioning enabled=\"1\"/>"
               "<result version=\"@3\"/><result version=\"@4.2\"/></results></GetVersionsResult>"
               "</GetVersionsResponse></Body></Envelope>")
          .ReadVersions(major, minor),
      1);
  EXPECT_EQ(major, u"4");
  EXPECT_EQ(minor, u"2");
  EXPECT_EQ(Answered("<Envelope><Body><GetVersionsResponse><GetVersionsResult><results/>"
                     "</GetVersionsResult></GetVersionsResponse></Body></Envelope>")
                .ReadVersions(major, minor),
            0);
}

TEST_F(DocReaderTest, ContentTypeIdIsTheFirstContentType) {
  std::u16string id;
  EXPECT_EQ(AnsweredWith("get_list_content_types.xml").ReadContentTypeId(id), 1);
  EXPECT_EQ(id, u"0x010100C5A1E2B3D4");
  EXPECT_EQ(Answered("<Envelope><Body><GetListContentTypesResponse><GetListContentTypesResult><ContentTypes/>"
                     "</GetListContentTypesResult></GetListContentTypesResponse></Body></Envelope>")
                .ReadContentTypeId(id),
            0);
}

TEST_F(DocReaderTest, PrincipalsBecomeRecordsWithEmptyMissingTexts) {
  std::vector<PrincipalInfo> records;
  EXPECT_EQ(AnsweredWith("search_principals.xml").ReadPrincipals(&records), 1);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].displayName, u"Ben Smith");
  EXPECT_EQ(records[0].accountName, u"CONTOSO\\ben");
  EXPECT_EQ(records[0].email, u"ben@contoso.example");
  EXPECT_EQ(records[0].department, u"Sales");
  EXPECT_EQ(records[0].title, u"Manager");
  EXPECT_EQ(records[0].principalType, u"User");
  EXPECT_EQ(records[0].userInfoId, u"9");
  EXPECT_EQ(records[1].email, u"");
  EXPECT_EQ(records[1].principalType, u"SharePointGroup");
  EXPECT_EQ(AnsweredWith("search_principals.xml").ReadPrincipals(nullptr), 0);
}

TEST_F(DocReaderTest, PeopleRowsMapColumnsAndStopAt101) {
  std::vector<PrincipalInfo> records;
  EXPECT_EQ(AnsweredWith("get_list_items_people.xml").ReadPeopleRows(&records), 1);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].userInfoId, u"9");
  EXPECT_EQ(records[0].principalType, u"Person");
  EXPECT_EQ(records[0].displayName, u"Ben Smith");
  EXPECT_EQ(records[0].accountName, u"CONTOSO\\ben");
  EXPECT_EQ(records[0].email, u"ben@contoso.example");
  EXPECT_EQ(records[0].department, u"");
  EXPECT_EQ(records[0].title, u"");

  std::string many =
      "<Envelope><Body><GetListItemsResponse><GetListItemsResult><listitems><data ItemCount=\"250\">";
  for (int i = 0; i < 250; ++i) many += "<row ows_ID=\"" + std::to_string(i) + "\"/>";
  many += "</data></listitems></GetListItemsResult></GetListItemsResponse></Body></Envelope>";
  records.clear();
  EXPECT_EQ(Answered(many).ReadPeopleRows(&records), 1);
  EXPECT_EQ(records.size(), 101u);

  // ItemCount larger than the rows present: missing rows are skipped.
  std::string short_ =
      "<Envelope><Body><GetListItemsResponse><GetListItemsResult><listitems><data ItemCount=\"5\">"
      "<row ows_ID=\"1\"/></data></listitems></GetListItemsResult></GetListItemsResponse></Body>"
      "</Envelope>";
  records.clear();
  EXPECT_EQ(Answered(short_).ReadPeopleRows(&records), 1);
  EXPECT_EQ(records.size(), 1u);
  EXPECT_EQ(Answered("<Envelope><Body/></Envelope>").ReadPeopleRows(&records), 0);
}

TEST_F(DocReaderTest, LookupValuesPairIdAndValueOfRowsThatHaveTheColumn) {
  std::vector<std::u16string> values{u"earlier"};
  EXPECT_EQ(AnsweredWith("get_list_items_lookup.xml").ReadLookupValues(u"ows_Title", values), 1);
  EXPECT_EQ(values, (std::vector<std::u16string>{u"earlier", u"1;#Sales", u"4;#R&D"}));
}

TEST_F(DocReaderTest, ListAttributeOfTheListWithThatId) {
  CDocWebServices& engine = AnsweredWith("get_list_collection.xml");
  EXPECT_EQ(engine.ReadListAttribute(u"{6F2B1A7C-90D3-4C1E-8E55-3A6D2C9B0F41}", u"Title"), u"Docs");
  EXPECT_EQ(engine.ReadListAttribute(u"{0A1B2C3D-0000-4000-8000-000000000001}", u"Title"), u"Departments");
  EXPECT_EQ(engine.ReadListAttribute(u"{6F2B1A7C-90D3-4C1E-8E55-3A6D2C9B0F41}", u"NoSuch"), u"");
  EXPECT_EQ(engine.ReadListAttribute(u"{unknown}", u"Title"), u"");
  EXPECT_EQ(engine.ReadListItemCount(u"{6F2B1A7C-90D3-4C1E-8E55-3A6D2C9B0F41}"), 1250);
  EXPECT_EQ(engine.ReadListItemCount(u"{unknown}"), 0);

  Answered(
      "<Envelope><Body><GetListCollectionResponse><GetListCollectionResult><Lists/>"
      "</GetListCollectionResult></GetListCollectionResponse></Body></Envelope>");
  EXPECT_EQ(engine_->ReadListAttribute(u"", u"ID"), u"");
  EXPECT_EQ(engine_->ReadListItemCount(u""), 0);
}

}  // namespace
}  // namespace tarnwick
