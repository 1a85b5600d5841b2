// What a document session asks and tells, in order, through its delegates:
// sessions on the scripted transport with a scripted document delegate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/temp_directory.h"
#include "plugin/docs/checkout_checkin.h"
#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/save_operations.h"
#include "plugin/net/http_downloader.h"
#include "plugin/net/local_copies.h"
#include "plugin/res/string_ids.h"
#include "tests/docs/scripted_document_delegate.h"
#include "tests/support/bound_host.h"
#include "tests/support/scripted_transport.h"

namespace tarnwick {
namespace {

namespace http = platform::http;

constexpr char16_t kDocumentUrl[] = u"http://sp.example/docs/report.pdf";
constexpr char kWholePdf[] = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n";

std::string Tell(std::uint32_t id, const char* icon) { return "tell " + std::to_string(id) + " " + icon; }

http::ScriptedResponse Answer(std::uint32_t status, std::string headers = {}, std::string body = {}) {
  http::ScriptedResponse response;
  response.status = status;
  response.headers = std::move(headers);
  response.body = std::move(body);
  return response;
}

std::string SoapAnswer(const std::string& response, const std::string& result, const std::string& text) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" + response +
         " xmlns=\"http://schemas.microsoft.com/sharepoint/soap/\"><" + result + ">" + text + "</" + result +
         "></" + response + "></soap:Body></soap:Envelope>";
}

std::string HeldByBen() {
  return "<?xml version=\"1.0\"?><D:multistatus "
         "xmlns:D=\"DAV:\"><D:response><D:href>/docs/report.pdf</D:href>"
         "<D:propstat><D:prop><D:lockdiscovery><D:activelock><D:locktype><D:write/></D:locktype>"
         "<D:lockscope><D:exclusive/></D:lockscope><D:owner>Ben</D:owner><D:timeout>Second-600</D:timeout>"
         "<D:locktoken><D:href>opaquelocktoken:b1</D:href></D:locktoken></D:activelock></D:lockdiscovery>"
         "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response></D:multistatus>";
}

class SessionDelegateTest : public BoundHostTest {
 protected:
  void SetUp() override {
    BoundHostTest::SetUp();
    // Local copies go to a folder of the test's own.
    char pattern[] = "/tmp/session-delegate-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    tempRoot_ = pattern;
    const char* previous = getenv("TMPDIR");
    if (previous != nullptr) previousTmpdir_ = previous;
    setenv("TMPDIR", tempRoot_.c_str(), 1);
    auto requests = std::make_unique<LoggingRequestDelegate>();
    requests->log = &log_;
    previousRequests_ = InstallRequestDelegate(std::move(requests));
    StartCase();
  }

  void TearDown() override {
    EndCase();
    InstallRequestDelegate(std::move(previousRequests_));
    InstallDocumentDelegate(std::move(previousDocuments_));
    LocalCopies::Process().ReleaseProcessFolder();
    if (previousTmpdir_) {
      setenv("TMPDIR", previousTmpdir_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    std::error_code ignored;
    std::filesystem::remove_all(tempRoot_, ignored);
    BoundHostTest::TearDown();
  }

  // A new session on a new transport and delegate, with an empty log: each
  // case of a table starts from here.
  void StartCase() {
    EndCase();
    log_.clear();
    answers_.clear();
    transport_ = std::make_unique<http::ScriptedTransport>();
    transport_->SetResponder([this](const http::RecordedSend& send) -> std::optional<http::ScriptedResponse> {
      const auto found = answers_.find(send.verb);
      if (found == answers_.end()) return Answer(404);
      return found->second;
    });
    auto documents = std::make_unique<ScriptedDocumentDelegate>();
    documents_ = documents.get();
    documents_->log = &log_;
    std::unique_ptr<DocumentDelegate> installed = InstallDocumentDelegate(std::move(documents));
    if (!previousDocuments_) previousDocuments_ = std::move(installed);
    session_ = std::make_unique<CSPDocInfo>(kDocumentUrl, false, false, *transport_);
  }

  void EndCase() {
    session_.reset();
    if (!authority_.empty()) ForgetWebDavPlace(authority_);
  }

  // The session opens a WebDAV place whose server offers locks.
  void OnWebDavPlace() {
    authority_ = session_->GetWebServices().AuthorityUrl();
    RememberWebDavPlace(authority_);
    answers_["OPTIONS"] = Answer(200, "DAV: 1, 2\r\n");
  }

  // A local copy the session holds, as if downloaded.
  void HoldLocalCopy(const std::string& content) {
    localCopy_ = std::filesystem::path(tempRoot_) / ("copy" + std::to_string(++copies_) + ".pdf");
    std::ofstream(localCopy_, std::ios::binary) << content;
    const std::string path = localCopy_.string();
    session_->PresetLocalCopy(std::u16string(path.begin(), path.end()));
  }

  std::vector<std::string> VerbsSent() const {
    std::vector<std::string> verbs;
    for (const http::RecordedSend& send : transport_->Sends()) verbs.push_back(send.verb);
    return verbs;
  }

  bool Sent(const std::string& verb) const {
    const std::vector<std::string> verbs = VerbsSent();
    return std::find(verbs.begin(), verbs.end(), verb) != verbs.end();
  }

  std::vector<std::string> log_;
  std::map<std::string, http::ScriptedResponse> answers_;
  ScriptedDocumentDelegate* documents_ = nullptr;
  std::unique_ptr<http::ScriptedTransport> transport_;
  std::unique_ptr<CSPDocInfo> session_;
  std::u16string authority_;
  std::filesystem::path localCopy_;
  int copies_ = 0;
  std::string tempRoot_;
  std::optional<std::string> previousTmpdir_;
  std::unique_ptr<DocumentDelegate> previousDocuments_;
  std::unique_ptr<RequestDelegate> previousRequests_;
};

TEST_F(SessionDelegateTest, OpeningADocumentAnotherUserHoldsAsksAndFollowsTheAnswer) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    StartCase();
    OnWebDavPlace();
    answers_["PROPFIND"] = Answer(207, "Content-Type: text/xml\r\n", HeldByBen());
    documents_->heldByOtherAnswers = {yes};
    EXPECT_EQ(session_->Prepare(), yes);
    EXPECT_EQ(log_, std::vector<std::string>{"held-by-other " +
                                             std::to_string(res::kStrCheckedOutByNamedUserAskLocalCopy)});
    ASSERT_EQ(documents_->told.size(), 1u);
    // The question names the document first, then its holder.
    const std::u16string& question = documents_->told[0].text;
    EXPECT_EQ(question.rfind(session_->GetFileUrl(), 0), 0u);
    EXPECT_NE(question.find(u"Ben"), std::u16string::npos);
    EXPECT_EQ(session_->GetCheckOutOwner(), CheckOutOwner::kAnotherUser);
  }
}

TEST_F(SessionDelegateTest, CheckingOutADocumentAnotherUserLockedTellsWhoHoldsIt) {
  OnWebDavPlace();
  answers_["PROPFIND"] = Answer(207, "Content-Type: text/xml\r\n", HeldByBen());
  documents_->heldByOtherAnswers = {true};
  ASSERT_TRUE(session_->Prepare());
  log_.clear();
  documents_->told.clear();
  answers_["LOCK"] = Answer(423);

  EXPECT_EQ(CheckOutOperations(*session_).CheckOut(), false);
  EXPECT_EQ(log_, std::vector<std::string>{Tell(res::kStrDavLockedByOther, "information")});
  ASSERT_EQ(documents_->told.size(), 1u);
  EXPECT_EQ(documents_->told[0].text.rfind(session_->GetFileUrl(), 0), 0u);
  EXPECT_NE(documents_->told[0].text.find(u"Ben"), std::u16string::npos);
  EXPECT_FALSE(session_->IsCheckedOut());
}

TEST_F(SessionDelegateTest, AFailedCheckInIsToldOnceAndASilentOneTellsNothing) {
  struct Case {
    const char* name;
    http::ScriptedResponse answer;
    bool silent;
    std::vector<std::string> expected;
  };
  http::ScriptedResponse cutOff = Answer(200);
  cutOff.sendError = http::kErrorConnectionAborted;
  const std::vector<Case> cases = {
      {"the server said no",
       Answer(200, {}, SoapAnswer("CheckInFileResponse", "CheckInFileResult", "false")),
       false,
       {Tell(res::kStrCheckInFailed, "error")}},
      {"an answer that is no answer",
       Answer(200, {}, SoapAnswer("CheckInFileResponse", "Other", "true")),
       false,
       {Tell(res::kStrAnswerUnreadable, "error")}},
      {"the connection broke",
       cutOff,
       false,
       {"request network " + std::to_string(res::kStrCheckInNetworkError)}},
      {"silent, the server said no",
       Answer(200, {}, SoapAnswer("CheckInFileResponse", "CheckInFileResult", "false")),
       true,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartCase();
    answers_["POST"] = c.answer;
    EXPECT_EQ(CheckOutOperations(*session_).CheckIn(CheckInType::kMajor, u"done", c.silent), false);
    EXPECT_EQ(log_, c.expected);
  }
}

TEST_F(SessionDelegateTest, TheOverwriteQuestionIsAskedAndEachAnswerIsFollowed) {
  struct Case {
    ServerChangeAnswer answer;
    bool result;
    bool uploaded;
    std::vector<std::string> afterQuestion;
  };
  const std::vector<Case> cases = {
      {ServerChangeAnswer::kOverwrite, true, true, {}},
      {ServerChangeAnswer::kDontSave, false, false, {}},
      // No name for the user's version can be found: nothing is uploaded.
      {ServerChangeAnswer::kKeepBoth,
       false,
       false,
       {"request server " + std::to_string(res::kStrUploadServerError)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    StartCase();
    HoldLocalCopy(kWholePdf);
    // The reload makes the server's copy the known one...
    answers_["GET"] = Answer(200, "Content-Type: application/pdf\r\n", kWholePdf);
    ASSERT_EQ(CheckOutOperations(*session_).ReloadAfterDiscard(), true);
    // ...which someone else's save then changed.
    answers_["HEAD"] = Answer(200, "Content-Length: 9999\r\n");
    answers_["PUT"] = Answer(201);
    log_.clear();
    documents_->serverChangeAnswers = {c.answer};

    EXPECT_EQ(SaveOperations(*session_).UploadChanges(), c.result);
    std::vector<std::string> expected = {"server-change report.pdf"};
    expected.insert(expected.end(), c.afterQuestion.begin(), c.afterQuestion.end());
    EXPECT_EQ(log_, expected);
    EXPECT_EQ(Sent("PUT"), c.uploaded);
  }
}

TEST_F(SessionDelegateTest, ADiscardWhoseReloadFailsTellsWhyThenThatTheCopyStayed) {
  struct Case {
    const char* name;
    http::ScriptedResponse answer;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"the server refused",
       Answer(404),
       {Tell(res::kStrDownloadServerError, "error"), Tell(res::kStrDiscardReloadFailed, "warning")}},
      {"what came is no whole PDF",
       Answer(200, "Content-Type: application/pdf\r\n", "%PDF-1.4\ncut short"),
       {Tell(res::kStrDiscardReloadFailed, "warning")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartCase();
    HoldLocalCopy(kWholePdf);
    answers_["GET"] = c.answer;
    EXPECT_EQ(CheckOutOperations(*session_).ReloadAfterDiscard(), false);
    EXPECT_EQ(log_, c.expected);
    // The local copy keeps every edit it held.
    std::ifstream kept(localCopy_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), kWholePdf);
  }
}

TEST_F(SessionDelegateTest, AKeptCopyIsOfferedBeforeAnythingIsSentAndTheAnswerIsFollowed) {
  struct Case {
    KeptCopyAnswer answer;
    int result;
    bool keptCopyStays;
    bool downloaded;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {KeptCopyAnswer::kCancel, -1, true, false, {"kept-copy report.pdf"}},
      {KeptCopyAnswer::kOpenKeptCopy,
       kDownloadPreset,
       false,
       false,
       {"kept-copy report.pdf", "check-out-prompt report.pdf", "open-local"}},
      // The server's copy cannot be had: the kept one is gone all the same,
      // as the user asked.
      {KeptCopyAnswer::kOpenServerCopy,
       -1,
       false,
       true,
       {"kept-copy report.pdf", Tell(res::kStrDownloadServerError, "error")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    StartCase();
    LocalCopies& copies = LocalCopies::Process();
    std::uint32_t error = 0;
    const std::u16string edited = copies.NewCopyPath(kDocumentUrl, error, CopyState::kEdited);
    ASSERT_FALSE(edited.empty()) << error;
    std::ofstream(ScriptedDocumentDelegate::Narrow(edited), std::ios::binary) << kWholePdf;
    const std::u16string kept = copies.Keep(edited);
    documents_->keptCopyAnswers = {c.answer};
    documents_->openChoices = {OpenChoice::kOpen};

    EXPECT_EQ(session_->StartOpen(false), c.result);
    EXPECT_EQ(log_, c.expected);
    EXPECT_EQ(std::filesystem::exists(ScriptedDocumentDelegate::Narrow(kept)), c.keptCopyStays);
    EXPECT_EQ(Sent("GET"), c.downloaded);
    // The next case finds only its own kept copy.
    copies.DiscardKept(kept);
  }
}

}  // namespace
}  // namespace tarnwick
