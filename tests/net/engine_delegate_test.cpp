// The engine's recovery through a scripted delegate: what it asks and tells,
// in which order, and that it never shows anything itself.
#include <optional>
#include <stdexcept>

#include "plugin/net/request_failure.h"
#include "plugin/net/with_recovery.h"
#include "plugin/res/string_ids.h"
#include "tests/net/engine_fixture.h"
#include "tests/net/scripted_delegate.h"

namespace tarnwick {
namespace {

namespace http = platform::http;
using Calls = std::vector<std::string>;

// Only the refused request needs this answer. The sign-in itself is left to the delegate, so these
// tests queue no answer for a probe and need no browser.
constexpr char kFormsHeaders[] =
    "X-Forms_Based_Auth_Required: http://sp.example.com/_login/default.aspx\r\n"
    "X-Forms_Based_Auth_Return_Url: http://sp.example.com/_layouts/Error.aspx\r\n";

// Puts a scripted delegate between the engine and the user. It returns queued answers, declines
// when its queue is empty, and records each question and message in the order they came.
class DelegateEngineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine_.SetDelegate(&delegate_);
  }
  void TearDown() override {
    // The engine itself never drew anything: every word went to the delegate.
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(prompt_->asked.empty());
    EngineTest::TearDown();
  }

  ScriptedDelegate delegate_;
};

TEST_F(DelegateEngineTest, ChallengeAsksForCredentialsAndStoresThemForTheAuthority) {
  delegate_.credentials.push_back(StoredCredentials(u"alice@TARNWICK", u"secret"));
  transport_->Enqueue(Answer(401, "WWW-Authenticate: NTLM\r\n"));
  transport_->Enqueue(Answer(401, "WWW-Authenticate: NTLM\r\n"));
  EXPECT_EQ(Post(), 0);
  ASSERT_TRUE(engine_.HandleRequestError(engine_.httpStatus()));
  // The delegate is only asked for the pair; storing it under the authority is the engine's work,
  // as the next check shows.
  EXPECT_EQ(delegate_.calls, Calls{"ask sp.example.com"});
  ASSERT_TRUE(ProcessSignInMemory().credentials.Contains(u"http://sp.example.com"));

  transport_->Enqueue(Answer(200));
  EXPECT_EQ(Post(), 1);
  EXPECT_EQ(Sends().back().serverCredentials.user, "alice@TARNWICK");
  EXPECT_EQ(Sends().back().serverCredentials.password, "secret");
}

TEST_F(DelegateEngineTest, DeclinedQuestionStoresNothing) {
  // Nothing is queued, so the delegate declines. The question still appears among its calls.
  EXPECT_FALSE(engine_.HandleRequestError(401));
  EXPECT_EQ(delegate_.calls, Calls{"ask sp.example.com"});
  EXPECT_FALSE(ProcessSignInMemory().credentials.Contains(u"http://sp.example.com"));
}

TEST_F(DelegateEngineTest, RefusedPairIsToldBeforeTheQuestionAndBasicOnlyIsToldAlone) {
  // The stored pair goes out with the Post below, so its two 401 answers count as a refusal of
  // that pair.
  ProcessSignInMemory().credentials.Store(u"http://sp.example.com", u"bob@", u"old");
  transport_->Enqueue(Answer(401, "WWW-Authenticate: NTLM\r\n"));
  transport_->Enqueue(Answer(401, "WWW-Authenticate: NTLM\r\n"));
  EXPECT_EQ(Post(), 0);
  delegate_.credentials.push_back(StoredCredentials(u"bob@", u"new"));
  ASSERT_TRUE(engine_.HandleRequestError(engine_.httpStatus()));
  // The order matters: the user should learn that the old pair was refused before being asked for
  // a new one.
  EXPECT_EQ(delegate_.calls, (Calls{"tell refused", "ask sp.example.com"}));
  EXPECT_EQ(delegate_.told[0].server, u"sp.example.com");
  EXPECT_EQ(ProcessSignInMemory().credentials.Find(u"http://sp.example.com")->password, u"new");

  delegate_.calls.clear();
  transport_->Enqueue(Answer(401, "WWW-Authenticate: Basic realm=\"sp\"\r\n"));
  EXPECT_EQ(Post(), 0);
  EXPECT_FALSE(engine_.HandleRequestError(engine_.httpStatus()));
  // There is no question after it, since a new pair could not help where only Basic is offered.
  EXPECT_EQ(delegate_.calls, Calls{"tell basic-only"});
  EXPECT_EQ(delegate_.told.back().server, u"sp.example.com");

  // The layer's own "login failure" is a refusal too.
  delegate_.calls.clear();
  // Status 0 and this error are enough to report a refusal without any 401. The question that
  // follows finds no answer queued, hence the false.
  engine_.SetLastErrorForTesting(http::kErrorLoginFailure);
  EXPECT_FALSE(engine_.HandleRequestError(0));
  EXPECT_EQ(delegate_.calls, (Calls{"tell refused", "ask sp.example.com"}));
}

TEST_F(DelegateEngineTest, QuestionsInARowAreBoundedUntilARequestSucceeds) {
  // Exactly as many pairs as the bound allows. A sixth question would be declined by the delegate
  // too, so only the unchanged count of calls proves that the engine did not ask.
  for (int i = 0; i < 5; ++i) delegate_.credentials.push_back(StoredCredentials(u"u@", u"p"));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(engine_.AskCredentials()) << i;
  EXPECT_FALSE(engine_.AskCredentials());
  EXPECT_EQ(delegate_.calls.size(), 5u);

  // A successful request starts the count again, so a long session does not run out of questions.
  transport_->Enqueue(Answer(200));
  EXPECT_EQ(Post(), 1);
  delegate_.credentials.push_back(StoredCredentials(u"u@", u"p"));
  EXPECT_TRUE(engine_.AskCredentials());
  EXPECT_EQ(delegate_.calls.size(), 6u);
}

TEST_F(DelegateEngineTest, AcceptedCertificateIsIgnoredForItsAuthorityOnly) {
  CBaseWebServices engine(relay_);
  engine.SetDelegate(&delegate_);
  engine.SetTarget(u"h", u"h:8443", u"https://", 8443);
  engine.SetLastErrorForTesting(http::kErrorSecureFailure);
  EXPECT_FALSE(engine.HandleRequestError(0));
  EXPECT_EQ(ProcessSignInMemory().certificateExceptions.count(u"h:8443"), 0u);
  delegate_.certificateAnswers.push_back(true);
  EXPECT_TRUE(engine.HandleRequestError(0));
  EXPECT_EQ(delegate_.calls, (Calls{"certificate h:8443", "certificate h:8443"}));
  EXPECT_EQ(ProcessSignInMemory().certificateExceptions.count(u"h:8443"), 1u);
  transport_->Enqueue(Answer(200));
  engine.OpenSession(false);
  engine.SendRequest(u"GET", u"", u"/");
  EXPECT_EQ(Sends().back().securityFlags, 0x3100u);
}

TEST_F(DelegateEngineTest, CertificateForAnotherServerIsAskedAboutByItsNames) {
  CBaseWebServices engine(relay_);
  engine.SetDelegate(&delegate_);
  engine.SetTarget(u"h", u"h:8443", u"https://", 8443);
  engine.SetLastErrorForTesting(http::kErrorSecureFailure);
  engine.SetFailureReasonForTesting(http::FailureReason::kCertificateForOtherName, u"other.example");
  delegate_.certificateAnswers.push_back(true);
  EXPECT_TRUE(engine.HandleRequestError(0));
  EXPECT_EQ(delegate_.calls, Calls{"certificate h:8443 for other.example"});
}

TEST_F(DelegateEngineTest, ACancelIsToldAndNothingIsAskedOrTriedAgain) {
  // Whatever else the failure might have led to: a refusal, a certificate.
  for (http::FailureReason reason : {http::FailureReason::kCancelled, http::FailureReason::kUnknown}) {
    delegate_.calls.clear();
    delegate_.told.clear();
    engine_.SetLastErrorForTesting(http::kErrorOperationCancelled);
    engine_.SetFailureReasonForTesting(reason);
    EXPECT_FALSE(engine_.HandleRequestError(0));
    EXPECT_EQ(delegate_.calls, Calls{"tell network"});
    EXPECT_EQ(delegate_.told[0].code, http::kErrorOperationCancelled);
  }
}

TEST_F(DelegateEngineTest, FormsSignInCookieIsStoredAndTheNextSignInIsFresh) {
  transport_->Enqueue(Answer(403, kFormsHeaders));
  EXPECT_EQ(Post(), 0);
  ASSERT_TRUE(engine_.formsSignInOffered());
  EXPECT_FALSE(engine_.HandleRequestError(403));  // not completed
  EXPECT_TRUE(engine_.formsSignIn());
  // Stays off after a failed sign-in, so the next attempt may still use a stored cookie.
  EXPECT_FALSE(engine_.freshSignInNext());
  EXPECT_FALSE(ProcessSignInMemory().cookies.Contains(u"http://sp.example.com", 80));

  delegate_.cookies.push_back(std::u16string());  // an empty cookie is no sign-in
  EXPECT_FALSE(engine_.HandleRequestError(403));
  delegate_.cookies.push_back(u"FedAuth=abc");
  ASSERT_TRUE(engine_.HandleRequestError(403));
  EXPECT_TRUE(engine_.freshSignInNext());
  EXPECT_EQ(engine_.BuildHeaders(u"X: y\r\n"), u"Cookie:FedAuth=abc\r\nX: y\r\n");
  delegate_.cookies.push_back(u"FedAuth=def");
  ASSERT_TRUE(engine_.HandleRequestError(403));
  // The last word of each call says whether a stored cookie would do. The first three come before
  // any completed sign-in; the fourth follows one, so a stored cookie is no longer good enough.
  EXPECT_EQ(delegate_.calls,
            (Calls{"sign-in http://sp.example.com 80 stored", "sign-in http://sp.example.com 80 stored",
                   "sign-in http://sp.example.com 80 stored", "sign-in http://sp.example.com 80 fresh"}));
  EXPECT_EQ(delegate_.signIns.back().authorityUrl, u"http://sp.example.com");
  // The newer cookie has replaced the older one. With no other headers the cookie line stands
  // alone.
  EXPECT_EQ(engine_.BuildHeaders(u""), u"Cookie:FedAuth=def\r\n");
}

TEST_F(DelegateEngineTest, FailuresAreToldWithWhatTheirTextsName) {
  transport_->Enqueue(Answer(403));
  engine_.OpenSession(false);
  // The result is not checked, because only the address kept from this request matters: the
  // message names it when no subject is set.
  engine_.SendRequest(u"PROPFIND", u"Depth: 1\r\n", u"/sites/team%20a");
  EXPECT_FALSE(engine_.HandleRequestError(403));
  ASSERT_EQ(delegate_.told.size(), 1u);
  EXPECT_EQ(delegate_.told[0].kind, FailureKind::kAccessDenied);
  EXPECT_EQ(delegate_.told[0].denied, u"http://sp.example.com/sites/team a");
  EXPECT_EQ(delegate_.told[0].authority, u"http://sp.example.com");
  // A subject takes the place of the request's address in the message, although the refused
  // request is the same.
  engine_.SetSubject(u"http://sp.example.com/Docs/a.pdf");
  EXPECT_FALSE(engine_.HandleRequestError(403));
  EXPECT_EQ(delegate_.told[1].denied, u"http://sp.example.com/Docs/a.pdf");

  struct Case {
    std::uint32_t status;
    std::uint32_t lastError;
    FailureKind kind;
    std::uint32_t messageId;
    std::u16string detail;
  };
  // A 404 has a text of its own, while a 500 is told as a failed connection without detail. In the
  // last case the reason is unknown, yet the error number alone still gives the line about the
  // server.
  const Case cases[] = {
      {404, 0, FailureKind::kMessage, res::kStrNetworkResourceNotFound, u""},
      {500, 0, FailureKind::kCannotConnect, 0, u""},
      {0, http::kErrorCannotConnect, FailureKind::kCannotConnect, 0,
       u"The server sp.example.com could not be reached."},
  };
  for (const Case& c : cases) {
    // Emptied for each case, as the checks look at the first entry only.
    delegate_.told.clear();
    engine_.SetLastErrorForTesting(c.lastError);
    engine_.SetFailureReasonForTesting(http::FailureReason::kUnknown);
    EXPECT_FALSE(engine_.HandleRequestError(c.status)) << c.status;
    ASSERT_EQ(delegate_.told.size(), 1u) << c.status;
    EXPECT_EQ(delegate_.told[0].kind, c.kind) << c.status;
    EXPECT_EQ(delegate_.told[0].messageId, c.messageId) << c.status;
    EXPECT_EQ(delegate_.told[0].detail, c.detail) << c.status;
  }
}

TEST_F(DelegateEngineTest, ReportFailureTellsTheNumberOrRethrows) {
  // An error with status 0 is told as a network failure with the first message number, 1119, and
  // the error as its code. A status of 500 without an error is told with the second number, 1120,
  // and the status as its code.
  engine_.SetLastErrorForTesting(12029);
  engine_.SetHttpStatusForTesting(0);
  engine_.ReportFailure(1119, 1120, true, nullptr);
  engine_.SetLastErrorForTesting(0);
  engine_.SetHttpStatusForTesting(500);
  engine_.ReportFailure(1119, 1120, false, nullptr);
  ASSERT_EQ(delegate_.told.size(), 2u);
  EXPECT_EQ(delegate_.told[0].kind, FailureKind::kNetworkError);
  EXPECT_EQ(delegate_.told[0].messageId, 1119u);
  EXPECT_EQ(delegate_.told[0].code, 12029u);
  EXPECT_EQ(delegate_.told[0].detail, u"The server sp.example.com could not be reached.");
  EXPECT_EQ(delegate_.told[1].kind, FailureKind::kServerError);
  EXPECT_EQ(delegate_.told[1].messageId, 1120u);
  EXPECT_EQ(delegate_.told[1].code, 500u);
  // The third argument is true as in the first call, which was told. Now the state is a server
  // status of 500 and no network error, and the call throws instead; the delegate hears nothing.
  EXPECT_THROW(engine_.ReportFailure(1119, 1120, true, nullptr), RequestFailure);
  EXPECT_EQ(delegate_.told.size(), 2u);
}

TEST_F(DelegateEngineTest, WithRecoveryRunsTheAttemptAgainOnlyAfterTheUserHelped) {
  // One step per attempt: raise the failure signal with a status, or end
  // with a result.
  struct Step {
    std::optional<std::uint32_t> raise;
    bool result = false;
  };
  const Step ok{std::nullopt, true}, fails{std::nullopt, false}, challenged{401}, notFound{404};
  const StoredCredentials alice(u"alice@TARNWICK", u"secret");
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<StoredCredentials> credentials;
    bool result;
    std::size_t attempts;
    Calls calls;
  };
  const Case cases[] = {
      {"done at once", {ok}, {}, true, 1, {}},
      {"a failure without the signal is the result", {fails}, {}, false, 1, {}},
      {"credentials entered: the whole attempt again",
       {challenged, ok},
       {alice},
       true,
       2,
       {"ask sp.example.com"}},
      {"the question declined", {challenged, ok}, {}, false, 1, {"ask sp.example.com"}},
      {"asked again until declined",
       {challenged, challenged, challenged, ok},
       {alice, alice},
       false,
       3,
       {"ask sp.example.com", "ask sp.example.com", "ask sp.example.com"}},
      {"nothing helps a missing resource", {notFound, ok}, {}, false, 1, {"tell message"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBaseWebServices engine(relay_);
    engine.SetTarget(u"sp.example.com", u"sp.example.com", u"http://", 80);
    engine.SetDelegate(&delegate_);
    delegate_.calls.clear();
    for (const StoredCredentials& entered : c.credentials) delegate_.credentials.push_back(entered);
    std::size_t attempts = 0;
    const bool result = WithRecovery(engine, [&] {
      if (attempts == c.steps.size()) {
        ADD_FAILURE() << "attempted after the last step";
        return false;
      }
      const Step& step = c.steps[attempts++];
      if (step.raise) throw RequestFailure(*step.raise);
      return step.result;
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(attempts, c.attempts);
    EXPECT_EQ(delegate_.calls, c.calls);
    delegate_.credentials.clear();
  }
  // Only the failure signal is the engine's to recover from.
  EXPECT_THROW(WithRecovery(engine_, []() -> bool { throw std::runtime_error("not a request"); }),
               std::runtime_error);
}

TEST_F(EngineTest, WithoutAnInstalledDelegateNothingIsAskedOrShown) {
  // Takes out the delegate installed for the process and keeps it here, which leaves the engine
  // with nobody to ask or tell.
  std::unique_ptr<RequestDelegate> module = InstallRequestDelegate(nullptr);
  platform::credentials::TargetInformationStore::Process().RecordChallenge("sp.example.com", "NTLM");
  // Challenge and answer are both ready, so a prompt would succeed if one were shown.
  prompt_->answers.push_back({platform::credentials::PromptOutcome::kOk, "alice", "TARNWICK", "secret"});
  EXPECT_FALSE(engine_.HandleRequestError(401));
  EXPECT_FALSE(engine_.HandleRequestError(404));
  engine_.SetLastErrorForTesting(http::kErrorSecureFailure);
  EXPECT_FALSE(engine_.HandleRequestError(0));
  // Put back for the tests that follow, as the installed delegate is shared by the whole process.
  InstallRequestDelegate(std::move(module));
  EXPECT_TRUE(prompt_->asked.empty());
  EXPECT_TRUE(shown_.empty());
}

}  // namespace
}  // namespace tarnwick
