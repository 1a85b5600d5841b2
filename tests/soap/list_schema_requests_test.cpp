#include <gtest/gtest.h>

#include "plugin/docs/metadata/column_readers.h"
#include "plugin/util/messages.h"
#include "tests/soap/soap_fixture.h"

namespace tarnwick {
namespace {

class SoapRequestTest : public SoapEngineTest {};

TEST_F(SoapRequestTest, ContentTypeIdPostsToListsAtTheServerRoot) {
  transport_->Enqueue(Answer(200, Fixture("get_list_content_types.xml")));
  std::u16string id;
  EXPECT_EQ(engine_->RequestContentTypeId(u"{L}", id), 1);
  EXPECT_EQ(id, u"0x010100C5A1E2B3D4");
  ASSERT_EQ(Sends().size(), 1u);
  const platform::http::RecordedSend& sent = Sends()[0];
  EXPECT_EQ(sent.verb, "POST");
  EXPECT_EQ(sent.path, "/_vti_bin/Lists.asmx");
  // Comparing the whole vector fixes the order and number of the headers; the quotes belong to the
  // SOAPAction value.
  EXPECT_EQ(sent.headers,
            (std::vector<std::string>{
                "Content-Type: text/xml; charset=utf-8",
                "SOAPAction: \"http://schemas.microsoft.com/sharepoint/soap/GetListContentTypes\""}));
  // Only the call element is searched for, so the envelope around it is left out of the check.
  EXPECT_NE(
      sent.body.find("<GetListContentTypes xmlns=\"http://schemas.microsoft.com/sharepoint/soap/\">"
                     "<contentTypeId>None</contentTypeId><listName>{L}</listName></GetListContentTypes>"),
      std::string::npos)
      << sent.body;
}

TEST_F(SoapRequestTest, ContentTypeFieldsFillTheArray) {
  MetadataColumns columns;
  EXPECT_EQ(RequestContentTypeFields(*engine_, nullptr, u"0x01", u"{L}"), 0);
  EXPECT_TRUE(Sends().empty());

  transport_->Enqueue(Answer(200, Fixture("get_list_content_type.xml")));
  EXPECT_EQ(RequestContentTypeFields(*engine_, &columns, u"0x0101", u"{L}"), 1);
  EXPECT_EQ(columns.size(), 1u);
  ASSERT_EQ(Sends().size(), 1u);
  EXPECT_EQ(Sends()[0].path, "/_vti_bin/Lists.asmx");
  EXPECT_NE(Sends()[0].body.find("<contentTypeId>0x0101</contentTypeId><listName>{L}</listName>"),
            std::string::npos);

  transport_->Enqueue(Answer(500));
  EXPECT_EQ(RequestContentTypeFields(*engine_, &columns, u"0x0101", u"{L}"), 0);
  EXPECT_EQ(columns.size(), 1u);
}

TEST_F(SoapRequestTest, FolderMetaInfoPostReadsTheListOrShowsWhy) {
  const std::u16string body = u"method=getDocsMetaInfo%3a12%2e0%2e0%2e0&url_list=%5b...%5d";
  transport_->Enqueue(Answer(200, Fixture("get_docs_meta_info.html")));
  std::u16string list;
  EXPECT_EQ(engine_->PostFolderMetaInfoRpc(u"/sites/team", body, list), 1);
  EXPECT_EQ(list, u"{6F2B1A7C-90D3-4C1E-8E55-3A6D2C9B0F41}");
  ASSERT_EQ(Sends().size(), 1u);
  // The site path goes in front of the script's path; with the empty path used further down, the
  // address starts at /_vti_bin.
  EXPECT_EQ(Sends()[0].path, "/sites/team/_vti_bin/_vti_aut/author.dll");
  EXPECT_EQ(Sends()[0].body, "method=getDocsMetaInfo%3a12%2e0%2e0%2e0&url_list=%5b...%5d");
  EXPECT_EQ(
      Sends()[0].headers,
      (std::vector<std::string>{"Content-Type: application/x-www-form-urlencoded",
                                "X-Vermeer-Content-Type: application/x-www-form-urlencoded", "Accept: */*",
                                "X-FORMS_BASED_AUTH_ACCEPTED: t", "Cache-Control: no-cache"}));
  // A list that was found must not bring up any message.
  EXPECT_TRUE(shown_.empty());

  // A folder outside every library: no vti_listname in the answer.
  transport_->Enqueue(Answer(200, "<html><body><ul><li>vti_rtag\n<li>SW|x\n</ul></body></html>"));
  // The status is 200, yet the result is 0, because the answer names no list; the user is shown
  // message 1116.
  EXPECT_EQ(engine_->PostFolderMetaInfoRpc(u"", body, list), 0);
  EXPECT_EQ(Sends().back().path, "/_vti_bin/_vti_aut/author.dll");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, LoadMessage(1116));

  transport_->Enqueue(Answer(500));
  EXPECT_EQ(engine_->PostFolderMetaInfoRpc(u"", body, list), 0);
  ASSERT_EQ(shown_.size(), 2u);
  // An HTTP failure has its own message, with the status 500 filled in, so it can be told from an
  // answer without a list.
  EXPECT_EQ(shown_[1].text, FormatWithNumber(LoadMessage(1120), 500));
}

}  // namespace
}  // namespace tarnwick
