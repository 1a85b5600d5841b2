#include "plugin/net/soap_envelope.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "platform/host/xml/xml_service.h"
#include "plugin/docs/soap_call.h"
#include "plugin/net/soap_operations.h"
#include "plugin/net/xml_walk.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "sdk/host_text.h"
#include "tests/soap/soap_fixture.h"

namespace tarnwick {
namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
constexpr char kEnvelopeOpen[] =
    "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
constexpr char kEnvelopeClose[] = "</soap:Body></soap:Envelope>";
constexpr char kGeneral[] = "http://schemas.microsoft.com/sharepoint/soap/";
constexpr char kTaxonomy[] = "http://schemas.microsoft.com/sharepoint/taxonomy/soap/";

// The whole entity of a call whose operation element is `operation` in
// `nameSpace`, holding `inner`.
std::string Envelope(const std::string& operation, const std::string& nameSpace, const std::string& inner) {
  return kDeclaration + std::string(kEnvelopeOpen) + "<" + operation + " xmlns=\"" + nameSpace + "\">" +
         inner + "</" + operation + ">" + kEnvelopeClose;
}

class SoapEnvelopeTest : public SoapEngineTest {
 protected:
  static std::optional<std::string> Build(SoapOperation operation,
                                          const std::vector<SoapParameter>& parameters) {
    return BuildSoapEnvelope(operation, std::span<const SoapParameter>(parameters));
  }
};

TEST(SoapOperationList, ActionNamespaceServiceAndHeadersOfEveryOperation) {
  const std::u16string general = u"http://schemas.microsoft.com/sharepoint/soap/";
  const std::u16string taxonomy = u"http://schemas.microsoft.com/sharepoint/taxonomy/soap/";
  struct Row {
    SoapOperation operation;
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
  // Every operation of the list has its row, in the list's order.
  ASSERT_EQ(std::size(table), static_cast<std::size_t>(kSoapOperationCount));
  for (std::size_t i = 0; i < std::size(table); ++i) {
    const Row& row = table[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(static_cast<std::size_t>(row.operation), i);
    EXPECT_EQ(ActionName(row.operation), row.action);
    EXPECT_EQ(NamespaceFor(row.operation), row.nameSpace);
    EXPECT_EQ(ServiceFileFor(row.operation), row.service);
    EXPECT_EQ(SoapHeaderLines(row.operation), u"Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"" +
                                                  row.nameSpace + row.action + u"\"");
    // A web's services, the server root's and a folder's.
    EXPECT_EQ(ServicePath(ServiceRoot{u"/sites/team/"}, row.operation),
              std::u16string(u"/sites/team/_vti_bin/") + row.service);
    EXPECT_EQ(ServicePath(ServiceRoot{u"/"}, row.operation), std::u16string(u"/_vti_bin/") + row.service);
    EXPECT_EQ(ServicePath(ServiceRoot{u"/sites/team/Shared%20Documents/"}, row.operation),
              std::u16string(u"/sites/team/Shared%20Documents/_vti_bin/") + row.service);
  }
  for (std::int32_t outside : {-1, static_cast<std::int32_t>(kSoapOperationCount), 1000}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(ActionName(outside), u"");
    EXPECT_EQ(NamespaceFor(outside), u"");
    EXPECT_EQ(ServiceFileFor(outside), u"");
    EXPECT_EQ(ServicePath(ServiceRoot{u"/"}, outside), u"");
  }
}

TEST_F(SoapEnvelopeTest, CallsGoOutByteForByte) {
  const CamlNode query = Caml(
      "Query", {},
      {Caml(
          "Where", {},
          {Caml("Eq", {}, {FieldRef(u"FileLeafRef"), CamlText("Value", {{"Type", u"File"}}, u"A&B.pdf")})})});
  struct Case {
    const char* name;
    SoapOperation operation;
    std::vector<SoapParameter> parameters;
    std::string expected;
  };
  const Case cases[] = {
      {"text parameters in order, escaped",
       kCheckOutFile,
       {{"pageUrl", u"http://sp.example.com/Docs/A & <B>.pdf"}, {"checkoutToLocal", u"false"}},
       Envelope("CheckOutFile", kGeneral,
                "<pageUrl>http://sp.example.com/Docs/A &amp; &lt;B&gt;.pdf</pageUrl>"
                "<checkoutToLocal>false</checkoutToLocal>")},
      {"no parameters", kGetListCollection, {}, Envelope("GetListCollection", kGeneral, "")},
      {"an empty text is an open and a close tag",
       kGetListItems,
       {{"listName", u"{L}"}, {"viewName", u""}},
       Envelope("GetListItems", kGeneral, "<listName>{L}</listName><viewName></viewName>")},
      {"an element parameter holds its tree, attributes in order",
       kGetListItems,
       {{"listName", u"{L}"}, CamlParameter("query", query), {"rowLimit", u"5"}},
       Envelope(
           "GetListItems", kGeneral,
           "<listName>{L}</listName><query><Query><Where><Eq><FieldRef Name=\"FileLeafRef\"></FieldRef>"
           "<Value Type=\"File\">A&amp;B.pdf</Value></Eq></Where></Query></query><rowLimit>5</rowLimit>")},
      {"attribute values escape quotes and line breaks, texts only what they must",
       kUpdateListItems,
       {{"listName", u"R&D \"Docs\" 'x'"},
        CamlParameter("updates",
                      Caml("Batch", {{"OnError", u"Continue"}},
                           {CamlText("Field", {{"Name", u"Say \"<hi>\"\r\n"}}, u"a\r\nb\t\"c\"")}))},
       Envelope("UpdateListItems", kGeneral,
                "<listName>R&amp;D \"Docs\" 'x'</listName><updates><Batch OnError=\"Continue\">"
                "<Field Name=\"Say "
                "&quot;&lt;hi&gt;&quot;&#13;&#10;\">a&#13;\nb\t\"c\"</Field></Batch></updates>")},
      {"text beyond ASCII goes as UTF-8",
       kSearchPrincipals,
       {{"searchText", u"Jos\u00e9 \u4e2d \U0001F600"}},
       Envelope("SearchPrincipals", kGeneral,
                "<searchText>Jos\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80</searchText>")},
      {"a taxonomy call is in its own namespace",
       kGetChildTermsInTermSet,
       {{"lcid", u"1033"}},
       Envelope("GetChildTermsInTermSet", kTaxonomy, "<lcid>1033</lcid>")},
  };
  const std::size_t treesBefore = platform::host::xml::LiveTreeCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Build(c.operation, c.parameters), c.expected);
  }
  EXPECT_EQ(platform::host::xml::LiveTreeCount(), treesBefore);
}

TEST_F(SoapEnvelopeTest, TheServerReadsBackEveryTextAsItWasGiven) {
  const std::u16string texts[] = {
      u"plain",
      u"R&D <\"Docs\"> 'x' ]]>",
      u"line\r\nbreak\rand\ttab\n",
      u"  leading and trailing  ",
      u"&amp; is already a reference",
      u"Jos\u00e9 \u4e2d \U0001F600",
  };
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(std::string(text.begin(), text.end())));
    const std::optional<std::string> built =
        Build(kUpdateListItems,
              {{"listName", text}, CamlParameter("updates", CamlText("Field", {{"Name", text}}, text))});
    ASSERT_TRUE(built);
    const XmlResponseHolder parsed = ParseAnswer(*built);
    host::XmlElement operation = FindPath(parsed.root(), {"Body", "UpdateListItems"});
    ASSERT_NE(operation, nullptr);
    std::u16string listName;
    ChildText(operation, "listName", listName);
    EXPECT_EQ(listName, text);
    host::XmlElement field = FindPath(operation, {"updates", "Field"});
    ASSERT_NE(field, nullptr);
    XmlTextReader reader;
    EXPECT_EQ(reader.Attribute(field, "Name"), text);
    EXPECT_EQ(reader.Text(field), text);
  }
}

TEST_F(SoapEnvelopeTest, AnOperationOutsideTheListBuildsNothing) {
  for (std::int32_t outside : {-1, static_cast<std::int32_t>(kSoapOperationCount)}) {
    EXPECT_EQ(Build(static_cast<SoapOperation>(outside), {{"listName", u"x"}}), std::nullopt);
    EXPECT_EQ(BuildSoapRequest(static_cast<SoapOperation>(outside), {}), std::nullopt);
  }
}

// Whatever host call fails while a call is built, the result is the whole
// envelope or nothing, and no tree is left behind.
TEST_F(SoapEnvelopeTest, AHostFailureGivesTheWholeEnvelopeOrNothing) {
  const std::vector<SoapParameter> parameters = {
      {"listName", u"{L}"},
      CamlParameter("query", Caml("Query", {}, {Caml("Where", {}, {FieldRef(u"ID")})})),
      {"rowLimit", u"5"},
  };
  const std::optional<std::string> whole = Build(kGetListItems, parameters);
  ASSERT_TRUE(whole);
  const std::size_t treesBefore = platform::host::xml::LiveTreeCount();
  int failedBuilds = 0;
  std::uint64_t nth = 1;
  for (; nth < 500; ++nth) {
    SCOPED_TRACE(nth);
    tables_.InjectFault({platform::host::HostCallFault::kAnyCategory, nth});
    const std::optional<std::string> built = Build(kGetListItems, parameters);
    const bool fired = tables_.faultFired();
    tables_.ClearFault();
    if (!fired) break;
    if (built) {
      EXPECT_EQ(*built, *whole);
    } else {
      ++failedBuilds;
    }
    EXPECT_EQ(platform::host::xml::LiveTreeCount(), treesBefore);
  }
  EXPECT_LT(nth, 500u);
  // The faults reached the nine elements of the call, each made by a call
  // that can fail.
  EXPECT_GE(failedBuilds, 9);
}

TEST_F(SoapEnvelopeTest, TheEnginePostsABuiltCallAndReadsItsAnswerAsSoap) {
  const std::optional<SoapRequest> call =
      BuildSoapRequest(kCheckInFile, std::vector<SoapParameter>{
                                         {"pageUrl", u"http://sp.example.com/a.pdf"},
                                     });
  ASSERT_TRUE(call);
  EXPECT_EQ(call->headers,
            u"Content-Type: text/xml; charset=utf-8\r\n"
            u"SOAPAction: \"http://schemas.microsoft.com/sharepoint/soap/CheckInFile\"");
  transport_->Enqueue(Answer(200, Fixture("check_out_file.xml")));
  ASSERT_TRUE(engine_->PostSoapRequest(*call, u"/Docs/_vti_bin/Lists.asmx"));
  ASSERT_EQ(Sends().size(), 1u);
  EXPECT_EQ(Sends()[0].verb, "POST");
  EXPECT_EQ(Sends()[0].path, "/Docs/_vti_bin/Lists.asmx");
  EXPECT_EQ(
      Sends()[0].headers,
      (std::vector<std::string>{"Content-Type: text/xml; charset=utf-8",
                                "SOAPAction: \"http://schemas.microsoft.com/sharepoint/soap/CheckInFile\""}));
  EXPECT_EQ(Sends()[0].body, call->envelope);
  EXPECT_EQ(engine_->bodyKind(), BodyKind::kSoap);
  EXPECT_NE(engine_->ParseResponse().root(), nullptr);
  EXPECT_FALSE(engine_->answerUnreadable());
}

TEST_F(SoapEnvelopeTest, ADocumentCallGoesToItsServiceOrIsNotSentAtAll) {
  transport_->Enqueue(Answer(200));
  EXPECT_TRUE(
      SendSoapCall(*engine_, kGetVersions, {{"fileName", u"Docs/a.pdf"}}, ServiceRoot{u"/sites/team/"}));
  ASSERT_EQ(Sends().size(), 1u);
  EXPECT_EQ(Sends()[0].path, "/sites/team/_vti_bin/Versions.asmx");
  EXPECT_EQ(Sends()[0].body, Envelope("GetVersions", kGeneral, "<fileName>Docs/a.pdf</fileName>"));
  EXPECT_TRUE(shown_.empty());

  // A call the host cannot build whole asks the server nothing; the user is
  // told, and no earlier failure stands for this one.
  engine_->SetLastErrorForTesting(12029);
  engine_->SetHttpStatusForTesting(500);
  tables_.InjectFault({126, 1});
  EXPECT_FALSE(
      SendSoapCall(*engine_, kGetVersions, {{"fileName", u"Docs/a.pdf"}}, ServiceRoot{u"/sites/team/"}));
  EXPECT_TRUE(tables_.faultFired());
  tables_.ClearFault();
  EXPECT_EQ(Sends().size(), 1u);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, LoadMessage(res::kStrUnexpectedFailure));
  EXPECT_EQ(engine_->lastError(), 0u);
  EXPECT_EQ(engine_->httpStatus(), 0u);
}

TEST_F(SoapEnvelopeTest, ParseResponseNeedsASoapCallAndAWellFormedAnswer) {
  struct Case {
    BodyKind bodyKind;
    std::string bytes;
    int parsed;
  };
  // The first three rows share the same good bytes, so only the body kind decides between them.
  // The last two have the right kind but an empty and a cut-off answer.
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
    // Both ways of getting the tree have to agree on when there is one.
    EXPECT_EQ(engine_->ParsedSoapAnswer().root() != nullptr, c.parsed == 1);
  }
}

TEST_F(SoapEnvelopeTest, ListItemsDataAndChildTextWalkByLocalName) {
  XmlResponseHolder holder = Answered(Fixture("get_list_items_document.xml")).ParseResponse();
  host::XmlElement data = ListItemsData(holder.root());
  ASSERT_NE(data, nullptr);
  // Starts at 0 so that an attribute that is not found cannot pass for the expected 1.
  std::int32_t count = 0;
  host::HostXml::GetAttributeInt(data, "ItemCount", &count);
  EXPECT_EQ(count, 1);
  // A null root is accepted, so the result of a failed parse can be handed on without a check of
  // its own.
  EXPECT_EQ(ListItemsData(nullptr), nullptr);

  holder = Answered(
               "<Envelope><Body><GetListItemsResponse><GetListItemsResult><listitems/>"
               "</GetListItemsResult></GetListItemsResponse></Body></Envelope>")
               .ParseResponse();
  // A listitems element with no data inside gives null, not an empty element, so callers must test
  // the result before reading attributes.
  EXPECT_EQ(ListItemsData(holder.root()), nullptr);

  holder = Answered(Fixture("search_principals.xml")).ParseResponse();
  // Goes down one level per call from the envelope root: Body, response, result, then the
  // principal.
  host::XmlElement principal = host::HostXml::FindChild(
      host::HostXml::FindChild(
          host::HostXml::FindChild(host::HostXml::FindChild(holder.root(), nullptr, "Body"), nullptr,
                                   "SearchPrincipalsResponse"),
          nullptr, "SearchPrincipalsResult"),
      nullptr, "PrincipalInfo");
  // Starts with old text to show that ChildText replaces it. The second call finds no such child
  // and must clear the name left by the first, or a caller reusing one string would carry a value
  // over to the next record.
  std::u16string text = u"stale";
  ChildText(principal, "AccountName", text);
  EXPECT_EQ(text, u"CONTOSO\\ben");
  ChildText(principal, "NoSuchChild", text);
  EXPECT_EQ(text, u"");
}

}  // namespace
}  // namespace tarnwick
