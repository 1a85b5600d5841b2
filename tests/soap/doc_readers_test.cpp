#include <gtest/gtest.h>

#include "plugin/docs/metadata/column_readers.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/net/soap_readers.h"
#include "tests/soap/soap_fixture.h"

namespace tarnwick {
namespace {

class DocReaderTest : public SoapEngineTest {};

// A SOAP answer whose result element `result` (inside `response`) holds `text`.
std::string BooleanAnswer(const std::string& response, const std::string& result, const std::string& text) {
  // The names and the text go in unescaped, so callers must pass text that is valid inside XML.
  // The default namespace set on the response covers the result element too.
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" + response +
         " xmlns=\"http://schemas.microsoft.com/sharepoint/soap/\"><" + result + ">" + text + "</" + result +
         "></" + response + "></soap:Body></soap:Envelope>";
}

TEST_F(DocReaderTest, CheckOutUndoAndCheckInAnswerTrueOnlyForTrue) {
  using Reader = CallResult (*)(const XmlResponseHolder&);
  // The readers share one signature, so the same checks run over each of them through a function
  // pointer.
  struct Case {
    Reader reader;
    std::string response, result;
  };
  const Case cases[] = {
      {&ReadCheckOutResult, "CheckOutFileResponse", "CheckOutFileResult"},
      {&ReadUndoCheckOutResult, "UndoCheckOutResponse", "UndoCheckOutResult"},
      {&ReadCheckInResult, "CheckInFileResponse", "CheckInFileResult"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.reader(Parsed(BooleanAnswer(c.response, c.result, "true"))).succeeded) << c.result;
    EXPECT_FALSE(c.reader(Parsed(BooleanAnswer(c.response, c.result, "false"))).succeeded) << c.result;
    // A "false" is a proper answer: the call did not succeed, yet it was read, so unreadable stays
    // clear.
    EXPECT_FALSE(c.reader(Parsed(BooleanAnswer(c.response, c.result, "false"))).unreadable) << c.result;
    // The comparison is case-sensitive, so "TRUE" does not count as success.
    EXPECT_FALSE(c.reader(Parsed(BooleanAnswer(c.response, c.result, "TRUE"))).succeeded) << c.result;
    const CallResult other = c.reader(Parsed(BooleanAnswer(c.response, "Other", "true")));
    EXPECT_FALSE(other.succeeded) << c.result;
    EXPECT_TRUE(other.unreadable) << c.result;  // no answer to the call
    EXPECT_FALSE(c.reader(Parsed("not xml")).succeeded) << c.result;
  }
  EXPECT_TRUE(ReadCheckOutResult(ParsedFixture("check_out_file.xml")).succeeded);
}

TEST_F(DocReaderTest, TheEngineReadsTheLastSoapAnswerAndNotesAnUnreadableOne) {
  EXPECT_TRUE(AnsweredWith("check_out_file.xml").ReadSoapAnswer(ReadCheckOutResult).succeeded);
  // The flag is kept in the engine, so it has to be checked before the next answer is read.
  EXPECT_FALSE(engine_->answerUnreadable());
  // The answer of an earlier SOAP call is not read after a raw request.
  AnsweredWith("check_out_file.xml").SetBodyKindForTesting(BodyKind::kRaw);
  // The same answer succeeded above, so the failure here comes from the body kind alone; it must
  // not be reported as unreadable either.
  EXPECT_FALSE(engine_->ReadSoapAnswer(ReadCheckOutResult).succeeded);
  EXPECT_FALSE(engine_->answerUnreadable());
  // An answer that is not the call's, or that does not parse.
  EXPECT_FALSE(Answered(BooleanAnswer("CheckInFileResponse", "Other", "true"))
                   .ReadSoapAnswer(ReadCheckInResult)
                   .succeeded);
  EXPECT_TRUE(engine_->answerUnreadable());
  EXPECT_FALSE(Answered("not xml").ReadSoapAnswer(ReadCheckInResult).succeeded);
  EXPECT_TRUE(engine_->answerUnreadable());
  // A refusal is read: the answer said no.
  EXPECT_FALSE(Answered(BooleanAnswer("CheckInFileResponse", "CheckInFileResult", "false"))
                   .ReadSoapAnswer(ReadCheckInResult)
                   .succeeded);
  // The flag was true after the read before this one, so a refusal that can be read must leave it
  // false.
  EXPECT_FALSE(engine_->answerUnreadable());
}

TEST_F(DocReaderTest, UrlSegmentsGiveListAndItemEvenWhenTheResultIsNotTrue) {
  UrlSegments segments = ReadUrlSegments(ParsedFixture("url_segments.xml"));
  EXPECT_TRUE(segments.succeeded);
  EXPECT_EQ(segments.listId, u"{6f2b1a7c-90d3-4c1e-8e55-3a6d2c9b0f41}");
  EXPECT_EQ(segments.itemId, u"12");

  // The result and the outputs are read separately: "false" clears succeeded, but the list ID that
  // came with it is still handed over.
  segments = ReadUrlSegments(
      Parsed("<Envelope><Body><GetURLSegmentsResponse><GetURLSegmentsResult>false</GetURLSegmentsResult>"
             "<strListID>{L}</strListID></GetURLSegmentsResponse></Body></Envelope>"));
  EXPECT_FALSE(segments.succeeded);
  EXPECT_EQ(segments.listId, u"{L}");
  // An absent output is nullopt rather than empty text, so callers can tell the two apart.
  EXPECT_EQ(segments.itemId, std::nullopt);  // a missing output is not given
}

TEST_F(DocReaderTest, WebUrlIsTheResultText) {
  EXPECT_EQ(ReadWebUrl(ParsedFixture("web_url_from_page_url.xml")), u"http://sp.example.com/sites/team");
  // The response is the right one but its result element has another name, which counts as no
  // answer.
  EXPECT_EQ(ReadWebUrl(Parsed(BooleanAnswer("WebUrlFromPageUrlResponse", "Other", "x"))), std::nullopt);
}

TEST_F(DocReaderTest, ListItemFillsColumnsAndRequestedTexts) {
  MetadataColumns columns;
  for (const char16_t* name : {u"Title", u"Region", u"Missing"}) {
    std::unique_ptr<CMetaData> column = CreateMetaData(kKindPlain);
    column->StaticName = name;
    column->value = u"stale";
    columns.push_back(std::move(column));
  }
  std::u16string contentType, contentTypeId, itemId, lastModified, checkoutUser;
  ListItemRequest request{&columns, &contentType, &contentTypeId, &itemId, &lastModified, &checkoutUser};
  EXPECT_EQ(ReadListItemInto(ParsedFixture("get_list_items_document.xml"), request), 1);
  EXPECT_EQ(columns[0]->value, u"Quarterly & Plan");
  EXPECT_EQ(columns[1]->value, u"Europe|1c7e0d44-2f21-4f6a-9b0c-8a1c9d2b3e4f");
  EXPECT_EQ(columns[2]->value, u"");
  EXPECT_EQ(contentType, u"Document");
  EXPECT_EQ(contentTypeId, u"0x010100C5A1E2B3D4");
  EXPECT_EQ(itemId, u"7");
  EXPECT_EQ(lastModified, u"2014-05-06 10:11:12");
  EXPECT_EQ(checkoutUser, u"Ben Smith");

  // Only the requested outputs are written; a value without "#" stays whole.
  ListItemRequest onlyModified;
  std::u16string modified;
  onlyModified.lastModified = &modified;
  EXPECT_EQ(ReadListItemInto(
                Parsed("<Envelope><Body><GetListItemsResponse><GetListItemsResult><listitems><data><row "
                       "ows_Last_x0020_Modified=\"2014-05-06\"/></data></listitems></GetListItemsResult>"
                       "</GetListItemsResponse></Body></Envelope>"),
                onlyModified),
            1);
  EXPECT_EQ(modified, u"2014-05-06");
}

TEST_F(DocReaderTest, ListItemWithoutRowStillSucceeds) {
  // The preset text proves that an output is left untouched when there is no row to read.
  std::u16string itemId = u"kept";
  ListItemRequest request;
  request.itemId = &itemId;
  EXPECT_EQ(ReadListItemInto(Parsed("<Envelope><Body/></Envelope>"), request), 1);
  EXPECT_EQ(itemId, u"kept");
  // The unclosed elements make the text unparsable, which gives 0; a well-formed answer without a
  // row gives 1.
  EXPECT_EQ(ReadListItemInto(Parsed("<Envelope><Body>"), request), 0);
}

TEST_F(DocReaderTest, UpdateResultFollowsTheErrorCode) {
  EXPECT_TRUE(ReadUpdateResult(ParsedFixture("update_list_items.xml")));
  std::string failed = Fixture("update_list_items.xml");
  // Both codes are 10 characters long, so the rest of the answer stays as it was. Were the code
  // not in the fixture, find would give npos and replace would throw.
  failed.replace(failed.find("0x00000000"), 10, "0x81020016");
  EXPECT_FALSE(ReadUpdateResult(Parsed(failed)));
  // A result without an error code counts as success.
  EXPECT_TRUE(
      ReadUpdateResult(Parsed("<Envelope><Body><UpdateListItemsResponse><UpdateListItemsResult/>"
                              "</UpdateListItemsResponse></Body></Envelope>")));
  EXPECT_FALSE(ReadUpdateResult(Parsed("")));
}

TEST_F(DocReaderTest, VersionsTakeTheMarkedVersion) {
  std::optional<CurrentVersion> current = ReadVersions(ParsedFixture("get_versions.xml"));
  // Going through an empty optional is undefined, so the test has to stop here if nothing was
  // read.
  ASSERT_TRUE(current);
  EXPECT_TRUE(current->found);
  EXPECT_EQ(current->major, u"2");
  EXPECT_EQ(current->minor, u"1");

  std::string disabled = Fixture("get_versions.xml");
  // The length 23 is that of the text searched for, so the only change is the enabled value going
  // from 1 to 0.
  disabled.replace(disabled.find("<versioning enabled=\"1\""), 23, "<versioning enabled=\"0\"");
  current = ReadVersions(Parsed(disabled));
  ASSERT_TRUE(current);
  // Versioning that is switched off is still a readable answer: the optional holds a value, with
  // found false and the texts empty.
  EXPECT_FALSE(current->found);
  EXPECT_EQ(current->major, u"");

  // A marked version without "." is passed over.
  current = ReadVersions(
      Parsed("<Envelope><Body><GetVersionsResponse><GetVersionsResult><results><versioning enabled=\"1\"/>"
             "<result version=\"@3\"/><result version=\"@4.2\"/></results></GetVersionsResult>"
             "</GetVersionsResponse></Body></Envelope>"));
  ASSERT_TRUE(current);
  // "@4.2" loses its mark and is split at the dot into major 4 and minor 2.
  EXPECT_EQ(current->major, u"4");
  EXPECT_EQ(current->minor, u"2");
  // With no versioning element the reader gives nullopt, unlike the switched-off case above.
  EXPECT_EQ(ReadVersions(Parsed("<Envelope><Body><GetVersionsResponse><GetVersionsResult><results/>"
                                "</GetVersionsResult></GetVersionsResponse></Body></Envelope>")),
            std::nullopt);
}

TEST_F(DocReaderTest, ContentTypeIdIsTheFirstContentType) {
  EXPECT_EQ(ReadContentTypeId(ParsedFixture("get_list_content_types.xml")), u"0x010100C5A1E2B3D4");
  // An empty list of content types gives nullopt, not an empty ID.
  EXPECT_EQ(
      ReadContentTypeId(Parsed("<Envelope><Body><GetListContentTypesResponse><GetListContentTypesResult>"
                               "<ContentTypes/></GetListContentTypesResult></GetListContentTypesResponse>"
                               "</Body></Envelope>")),
      std::nullopt);
}

TEST_F(DocReaderTest, PrincipalsBecomeRecordsWithEmptyMissingTexts) {
  // If the answer could not be read, value() throws and the test fails at once instead of using an
  // empty optional.
  const std::vector<PrincipalInfo> records = ReadPrincipals(ParsedFixture("search_principals.xml")).value();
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
  EXPECT_EQ(ReadPrincipals(Parsed("<broken")), std::nullopt);
}

TEST_F(DocReaderTest, PeopleRowsMapColumnsAndStopAt101) {
  std::vector<PrincipalInfo> records = ReadPeopleRows(ParsedFixture("get_list_items_people.xml")).value();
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
  // Both the count and the rows are 250, so the 101 records expected below can only come from the
  // reader's own limit.
  for (int i = 0; i < 250; ++i) many += "<row ows_ID=\"" + std::to_string(i) + "\"/>";
  many += "</data></listitems></GetListItemsResult></GetListItemsResponse></Body></Envelope>";
  EXPECT_EQ(ReadPeopleRows(Parsed(many)).value().size(), 101u);

  // ItemCount larger than the rows present: missing rows are skipped.
  std::string short_ =
      "<Envelope><Body><GetListItemsResponse><GetListItemsResult><listitems><data ItemCount=\"5\">"
      "<row ows_ID=\"1\"/></data></listitems></GetListItemsResult></GetListItemsResponse></Body>"
      "</Envelope>";
  EXPECT_EQ(ReadPeopleRows(Parsed(short_)).value().size(), 1u);
  // Without a data element there is no answer to read, which is nullopt and not an empty vector.
  EXPECT_EQ(ReadPeopleRows(Parsed("<Envelope><Body/></Envelope>")), std::nullopt);
}

TEST_F(DocReaderTest, LookupValuesPairIdAndValueOfRowsThatHaveTheColumn) {
  // Each text joins the row's ID and the column's value with ";#", the form SharePoint uses for
  // lookup values, as in 4 and R&D. The ampersand has to come back decoded.
  EXPECT_EQ(ReadLookupValues(ParsedFixture("get_list_items_lookup.xml"), u"ows_Title"),
            (std::vector<std::u16string>{u"1;#Sales", u"4;#R&D"}));
}

TEST_F(DocReaderTest, ListAttributeOfTheListWithThatId) {
  // One const holder serves all the lookups below, so reading must not use it up.
  const XmlResponseHolder answer = ParsedFixture("get_list_collection.xml");
  EXPECT_EQ(ReadListAttribute(answer, u"{6F2B1A7C-90D3-4C1E-8E55-3A6D2C9B0F41}", u"Title"), u"Docs");
  EXPECT_EQ(ReadListAttribute(answer, u"{0A1B2C3D-0000-4000-8000-000000000001}", u"Title"), u"Departments");
  // An attribute that is absent and a list that is unknown both give empty text, so callers cannot
  // tell these cases apart.
  EXPECT_EQ(ReadListAttribute(answer, u"{6F2B1A7C-90D3-4C1E-8E55-3A6D2C9B0F41}", u"NoSuch"), u"");
  EXPECT_EQ(ReadListAttribute(answer, u"{unknown}", u"Title"), u"");
  EXPECT_EQ(ReadListItemCount(answer, u"{6F2B1A7C-90D3-4C1E-8E55-3A6D2C9B0F41}"), 1250);
  // An unknown list counts as 0 items and raises no error.
  EXPECT_EQ(ReadListItemCount(answer, u"{unknown}"), 0);

  const XmlResponseHolder empty = Parsed(
      "<Envelope><Body><GetListCollectionResponse><GetListCollectionResult><Lists/>"
      "</GetListCollectionResult></GetListCollectionResponse></Body></Envelope>");
  // With no list in the collection there is nothing to match, so the results are again empty text
  // and 0.
  EXPECT_EQ(ReadListAttribute(empty, u"", u"ID"), u"");
  EXPECT_EQ(ReadListItemCount(empty, u""), 0);
}

}  // namespace
}  // namespace tarnwick
