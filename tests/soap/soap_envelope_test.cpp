#include <gtest/gtest.h>

#include "plugin/net/soap_operations.h"
#include "sdk/host_text.h"
#include "tests/soap/soap_fixture.h"

namespace tarnwick {
namespace {

class SoapEnvelopeTest : public SoapEngineTest {};

TEST(SoapOperationTable, ActionNamespaceAndServiceOfEveryOperation) {
  const std::u16string general = u"http://schemas.microsoft.com/sharepoint/soap/";
  const std::u16string taxonomy = u"http://schemas.microsoft.com/sharepoint/taxonomy/soap/";
  struct Row {
    std::int32_t index;
    const char16_t* action;
    const std::u16string& nameSpace;
    const char16_t* service;
  };
  const Row table[] = {
      {kGetListContentTypes, u"GetListContentTypes", general, u"Lists.asmx"},
      {kGetListContentType, u"GetListContentType", general, u"Lists.asmx"},
      {kWebUrlFromPageUrl, u"WebUrlFromPageUrl", general, u"Webs.asmx"},
      {kCheckOutFile, u"CheckOutFile", general, u"Lists.asmx"},
      {kUndoCheckOut, u"UndoCheckOut", general, u"Lists.asmx"},
      {kCheckInFile, u"CheckInFile", general, u"Lists.asmx"},
      {kGetURLSegments, u"GetURLSegments", general, u"SiteData.asmx"},
      {kGetList, u"GetList", general, u"Lists.asmx"},
      {kGetListItems, u"GetListItems", general, u"Lists.asmx"},
      {kUpdateListItems, u"UpdateListItems", general, u"Lists.asmx"},
      {kGetVersions, u"GetVersions", general, u"Versions.asmx"},
      {kGetListCollection, u"GetListCollection", general, u"Lists.asmx"},
      {kGetChildTermsInTermSet, u"GetChildTermsInTermSet", taxonomy, u"taxonomyclientservice.asmx"},
      {kGetChildTermsInTerm, u"GetChildTermsInTerm", taxonomy, u"taxonomyclientservice.asmx"},
      {kSearchPrincipals, u"SearchPrincipals", general, u"People.asmx"},
      {kRestoreVersion, u"RestoreVersion", general, u"Versions.asmx"},
  };
  for (const Row& row : table) {
    EXPECT_EQ(ActionName(row.index), row.action) << row.index;
    EXPECT_EQ(NamespaceFor(row.index), row.nameSpace) << row.index;
    EXPECT_EQ(ServiceFileFor(row.index), row.service) << row.index;
  }
  for (std::int32_t outside : {-1, 16, 1000}) {
    EXPECT_EQ(ActionName(outside), u"");
    EXPECT_EQ(NamespaceFor(outside), u"");
    EXPECT_EQ(ServiceFileFor(outside), u"");
  }
  EXPECT_EQ(DefaultServicePath(0), u"/_vti_bin/Lists.asmx");
  EXPECT_EQ(DefaultServicePath(1), u"/_vti_bin/Lists.asmx");
  EXPECT_EQ(DefaultServicePath(2), u"");
}

TEST_F(SoapEnvelopeTest, TwoParameterCallGoesOutByteForByte) {
  const std::u16string headers = engine_->PrepareSoapRequest(kCheckOutFile);
  EXPECT_EQ(headers,
            u"Content-Type: text/xml; charset=utf-8\r\n"
            u"SOAPAction: \"http://schemas.microsoft.com/sharepoint/soap/CheckOutFile\"");
  EXPECT_EQ(engine_->AddParameter("pageUrl", u"http://sp.example.com/Docs/A & <B>.pdf"), 1);
  EXPECT_EQ(engine_->AddParameter("checkoutToLocal", u"false"), 1);
  EXPECT_EQ(engine_->FinishEnvelope(), 1);
  EXPECT_EQ(engine_->bodyKind(), BodyKind::kSoap);
  EXPECT_EQ(engine_->requestBody(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
            "<soap:Body><CheckOutFile xmlns=\"http://schemas.microsoft.com/sharepoint/soap/\">"
            "<pageUrl>http://sp.example.com/Docs/A &amp; &lt;B&gt;.pdf</pageUrl>"
            "<checkoutToLocal>false</checkoutToLocal>"
            "</CheckOutFile></soap:Body></soap:Envelope>");
}

TEST_F(SoapEnvelopeTest, ElementParameterHoldsTheBuiltElementAndAFreshEnvelopeReplacesTheOld) {
  engine_->PrepareSoapRequest(kGetListItems);
  engine_->AddParameter("listName", u"{A}");
  engine_->PrepareSoapRequest(kGetList);  // the first envelope is dropped
  host::XmlElement query = host::HostXml::CreateElement("Query");
  host::HostXml::AppendChild(query, host::HostXml::CreateElement("Where"));
  EXPECT_EQ(engine_->AddElementParameter("query", query), 1);
  EXPECT_EQ(engine_->FinishEnvelope(), 1);
  const std::string& body = engine_->requestBody();
  EXPECT_NE(body.find("<GetList xmlns=\"http://schemas.microsoft.com/sharepoint/soap/\">"
                      "<query><Query><Where></Where></Query></query></GetList>"),
            std::string::npos)
      << body;
  EXPECT_EQ(body.find("listName"), std::string::npos);
}

TEST_F(SoapEnvelopeTest, IndexOutsideTheTableGivesAnEmptyOperation) {
  EXPECT_EQ(engine_->PrepareSoapRequest(16), u"Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"\"");
  ASSERT_EQ(engine_->FinishEnvelope(), 1);
  EXPECT_NE(engine_->requestBody().find("<soap:Body>< xmlns=\"\"></></soap:Body>"), std::string::npos)
      << engine_->requestBody();
}

TEST_F(SoapEnvelopeTest, NothingIsAddedBeforeAnEnvelopeExists) {
  EXPECT_EQ(engine_->AddParameter("listName", u"x"), 0);
  EXPECT_EQ(engine_->AddElementParameter("query", host::HostXml::CreateElement("Query")), 0);
  EXPECT_EQ(engine_->FinishEnvelope(), 0);
  EXPECT_TRUE(engine_->requestBody().empty());
}

TEST_F(SoapEnvelopeTest, ParseResponseNeedsASoapCallAndAWellFormedAnswer) {
  struct Case {
    BodyKind bodyKind;
    std::string bytes;
    int parsed;
  };
  const Case cases[] = {
      {BodyKind::kSoap, Fixture("check_out_file.xml"), 1}, {BodyKind::kRaw, Fixture("check_out_file.xml"), 0},
      {BodyKind::kNone, Fixture("check_out_file.xml"), 0}, {BodyKind::kSoap, "", 0},
      {BodyKind::kSoap, "<soap:Envelope><soap:Body>", 0},
  };
  for (const Case& c : cases) {
    engine_->SetAnswerForTesting(c.bodyKind, c.bytes);
    const XmlResponseHolder holder = engine_->ParseResponse();
    EXPECT_EQ(holder.root() != nullptr, c.parsed == 1)
        << static_cast<int>(c.bodyKind) << " " << c.bytes.size();
    EXPECT_EQ(engine_->ParsedSoapAnswer().root() != nullptr, c.parsed == 1);
  }
}

TEST_F(SoapEnvelopeTest, ListItemsDataAndChildTextWalkByLocalName) {
  XmlResponseHolder holder = Answered(Fixture("get_list_items_document.xml")).ParseResponse();
  host::XmlElement data = ListItemsData(holder.root());
  ASSERT_NE(data, nullptr);
  std::int32_t count = 0;
  host::HostXml::GetAttributeInt(data, "ItemCount", &count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ListItemsData(nullptr), nullptr);

  holder = Answered(
               "<Envelope><Body><GetListItemsResponse><GetListItemsResult><listitems/>"
               "</GetListItemsResult></GetListItemsResponse></Body></Envelope>")
               .ParseResponse();
  EXPECT_EQ(ListItemsData(holder.root()), nullptr);

  holder = Answered(Fixture("search_principals.xml")).ParseResponse();
  host::XmlElement principal = host::HostXml::FindChild(
      host::HostXml::FindChild(
          host::HostXml::FindChild(host::HostXml::FindChild(holder.root(), nullptr, "Body"), nullptr,
                                   "SearchPrincipalsResponse"),
          nullptr, "SearchPrincipalsResult"),
      nullptr, "PrincipalInfo");
  std::u16string text = u"stale";
  ChildText(principal, "AccountName", text);
  EXPECT_EQ(text, u"CONTOSO\\ben");
  ChildText(principal, "NoSuchChild", text);
  EXPECT_EQ(text, u"");
}

}  // namespace
}  // namespace tarnwick
