// What loading an editor's choices asks of the server and tells the user:
// each column kind on the scripted transport with scripted delegates.
#include "plugin/docs/column_choices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin/docs/cspdocinfo.h"
#include "plugin/res/string_ids.h"
#include "tests/docs/scripted_document_delegate.h"
#include "tests/support/bound_host.h"
#include "tests/support/scripted_transport.h"

namespace tarnwick {
namespace {

namespace http = platform::http;

constexpr char16_t kDocumentUrl[] = u"http://sp.example/docs/report.pdf";
// Names a term set, so loading goes as far as a request. The table also uses the bare "Term1033",
// which must fail before anything is sent.
constexpr char16_t kTermSource[] = u"Term1033SspIdSTermSetIdT";

// These two spell the log lines the scripted delegates write: "tell" for a notice given through
// the document delegate, "request server" for a failure reported through the request delegate. A
// change to the delegates' format has to be made here too.
std::string Tell(std::uint32_t id) { return "tell " + std::to_string(id) + " error"; }
std::string ServerFailure(std::uint32_t id) { return "request server " + std::to_string(id); }

http::ScriptedResponse Answer(std::uint32_t status, std::string body = {}) {
  http::ScriptedResponse response;
  response.status = status;
  response.body = std::move(body);
  return response;
}

// Two members of a group, as GetListItems lists them.
const char kGroupMembers[] =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
    "<GetListItemsResponse xmlns=\"http://schemas.microsoft.com/sharepoint/soap/\"><GetListItemsResult>"
    "<listitems xmlns:rs=\"urn:schemas-microsoft-com:rowset\" xmlns:z=\"#RowsetSchema\">"
    "<rs:data ItemCount=\"2\">"
    "<z:row ows_ID=\"9\" ows_ContentType=\"Person\" ows_Title=\"Ben Smith\" ows_Name=\"X\\ben\"/>"
    "<z:row ows_ID=\"12\" ows_ContentType=\"Person\" ows_Title=\"Ann Lee\" ows_Name=\"X\\ann\"/>"
    "</rs:data></listitems></GetListItemsResult></GetListItemsResponse></soap:Body></soap:Envelope>";

class ColumnChoicesTest : public BoundHostTest {
 protected:
  // The request delegate is installed once per test and stays across the cases of a table. It
  // holds a pointer to log_, which StartCase clears but never replaces. StartCase runs here too,
  // so a test without a table also begins with a session.
  void SetUp() override {
    BoundHostTest::SetUp();
    auto requests = std::make_unique<LoggingRequestDelegate>();
    requests->log = &log_;
    previousRequests_ = InstallRequestDelegate(std::move(requests));
    StartCase();
  }

  void TearDown() override {
    // The session goes first because it was built on the transport. The scripted delegates write
    // to log_ through raw pointers, so the earlier ones are put back before the fixture's members
    // are destroyed.
    session_.reset();
    InstallDocumentDelegate(std::move(previousDocuments_));
    InstallRequestDelegate(std::move(previousRequests_));
    BoundHostTest::TearDown();
  }

  // A new session on a new transport and document delegate, with an empty
  // log: each case of a table starts from here.
  void StartCase() {
    // The session is dropped before the transport it refers to is replaced below.
    session_.reset();
    log_.clear();
    transport_ = std::make_unique<http::ScriptedTransport>();
    auto documents = std::make_unique<ScriptedDocumentDelegate>();
    // Taken before ownership moves to the installer, so that the test can still read the notices.
    documents_ = documents.get();
    documents_->log = &log_;
    std::unique_ptr<DocumentDelegate> installed = InstallDocumentDelegate(std::move(documents));
    // Only the delegate found at the first call is kept for TearDown. Once one is kept, the
    // delegate handed back is the last case's scripted one, and it is destroyed when this function
    // returns.
    if (!previousDocuments_) previousDocuments_ = std::move(installed);
    session_ = std::make_unique<CSPDocInfo>(kDocumentUrl, false, false, *transport_);
  }

  std::unique_ptr<http::ScriptedTransport> transport_;
  // Not owned; valid until the next StartCase or TearDown replaces the installed delegate.
  ScriptedDocumentDelegate* documents_ = nullptr;
  std::vector<std::string> log_;
  std::unique_ptr<CSPDocInfo> session_;
  std::unique_ptr<RequestDelegate> previousRequests_;
  std::unique_ptr<DocumentDelegate> previousDocuments_;
};

std::unique_ptr<CMetaData> Plain() { return std::make_unique<CMetaData>(); }

std::unique_ptr<CMetaData> LoadedLookup() {
  auto column = std::make_unique<CMetaDataLookup>();
  column->loaded = true;
  return column;
}

// A group of 0 means no restriction, for which the table expects no request; 5 makes the loader
// ask for that group's members.
std::unique_ptr<CMetaData> People(std::int32_t group) {
  auto column = std::make_unique<CMetaDataPersonGroup>();
  column->UserSelectionScope = group;
  column->List = u"{UserInfo}";
  return column;
}

std::unique_ptr<CMetaData> Terms(const char16_t* source) {
  auto column = std::make_unique<CMetaDataTaxonomy>();
  column->termSource = source;
  return column;
}

TEST_F(ColumnChoicesTest, EachKindAsksAndTellsWhatItMust) {
  struct Case {
    const char* name;
    // A factory rather than a column, because the table is copied from an initializer list and a
    // unique_ptr cannot be copied. Each case also gets a fresh column this way.
    std::function<std::unique_ptr<CMetaData>()> make;
    std::vector<http::ScriptedResponse> answers;
    bool loaded;
    std::size_t sends;
    std::vector<std::string> log;
  };
  // The failures take two routes. A status of 500 is reported by the request delegate, while a 200
  // whose body cannot be parsed is told by the document delegate. Terms without a term set fail
  // with no send at all.
  const std::vector<Case> cases = {
      {"a plain column has nothing to load", Plain, {}, true, 0, {}},
      {"a lookup loaded before is not asked again", LoadedLookup, {}, true, 0, {}},
      {"people without a group offer anyone", [] { return People(0); }, {}, true, 0, {}},
      {"a group's members", [] { return People(5); }, {Answer(200, kGroupMembers)}, true, 1, {}},
      {"a group the server refuses",
       [] { return People(5); },
       {Answer(500)},
       false,
       1,
       {ServerFailure(res::kStrOperationServerError)}},
      {"a group answer that cannot be read",
       [] { return People(5); },
       {Answer(200, "no XML here")},
       false,
       1,
       {Tell(res::kStrChoicesUnreadable)}},
      {"terms without a term set",
       [] { return Terms(u"Term1033"); },
       {},
       false,
       0,
       {Tell(res::kStrTermSetNotNamed)}},
      {"terms the server refuses",
       [] { return Terms(kTermSource); },
       {Answer(500)},
       false,
       1,
       {ServerFailure(res::kStrOperationServerError)}},
      {"a term answer that cannot be read",
       [] { return Terms(kTermSource); },
       {Answer(200, "no XML here")},
       false,
       1,
       {Tell(res::kStrChoicesUnreadable)}},
  };
  // An arbitrary non-null value, used here only to check that the same owner comes back in the
  // notices.
  const auto owner = reinterpret_cast<host::WindowHandle>(0x5150);
  for (const Case& c : cases) {
    StartCase();
    for (const http::ScriptedResponse& answer : c.answers) transport_->Enqueue(answer);
    std::unique_ptr<CMetaData> column = c.make();
    column->DisplayName = u"Reviewers";
    EXPECT_EQ(LoadColumnChoices(*column, *session_, owner), c.loaded) << c.name;
    EXPECT_EQ(transport_->Sends().size(), c.sends) << c.name;
    // The whole log is compared, so a case that succeeds must also have told the user nothing.
    EXPECT_EQ(log_, c.log) << c.name;
    // What the document delegate is told names the column and keeps the
    // editor as its owner.
    for (const DocumentNotice& notice : documents_->told) {
      EXPECT_NE(notice.text.find(u"Reviewers"), std::u16string::npos) << c.name;
      EXPECT_EQ(notice.owner, owner) << c.name;
    }
  }
}

TEST_F(ColumnChoicesTest, LoadedChoicesLandInTheColumn) {
  transport_->Enqueue(Answer(200, kGroupMembers));
  CMetaDataPersonGroup people;
  people.UserSelectionScope = 5;
  // A member left from an earlier search: if loading appended instead of replacing, there would be
  // three members, not two.
  people.members = {PrincipalInfo{u"Old", u"X\\old", u"", u"", u"", u"User", u"1"}};
  ASSERT_TRUE(LoadColumnChoices(people, *session_, nullptr));
  ASSERT_EQ(people.members.size(), 2u);  // the old search is gone
  // The members keep the order of the answer's rows, Ben before Ann, and are not sorted by name.
  EXPECT_EQ(people.members[0].displayName, u"Ben Smith");
  EXPECT_EQ(people.members[1].displayName, u"Ann Lee");

  // A term set that cannot be named keeps its old terms and mode.
  CMetaDataTaxonomy terms;
  // No term source is set, so loading must fail before it touches the column. The mode and the one
  // term are filled in beforehand to show that neither is reset.
  terms.pathMode = true;
  terms.terms.emplace(u"k", std::make_pair(u"Europe", u"id-eu"));
  EXPECT_FALSE(LoadColumnChoices(terms, *session_, nullptr));
  EXPECT_TRUE(terms.pathMode);
  EXPECT_EQ(terms.terms.size(), 1u);
}

}  // namespace
}  // namespace tarnwick
