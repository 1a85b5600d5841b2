#include "platform/browser/sign_in_browser.h"
#include "plugin/util/messages.h"
#include "tests/net/engine_fixture.h"
#include "tests/support/fake_browser.h"

namespace tarnwick {
namespace {

namespace http = platform::http;
using platform::credentials::PromptOutcome;

const char kNtlmChallenge[] = "WWW-Authenticate: NTLM\r\n";

TEST(ChooseAuthSchemeTest, PrefersNegotiateThenNtlmThenPassportThenDigestNeverBasic) {
  struct Case {
    std::uint32_t supported, chosen;
  };
  // The choice does not follow the size of the bits. 0x0F holds 8, 4, 2 and 1 and gives 2; 0x0D
  // lacks the 2 and gives 4; 0x09 gives 8. Bit 1 alone gives 0, the same as an empty mask, which
  // means no scheme is usable.
  for (Case c : {Case{0x1F, 0x10}, Case{0x0F, 0x02}, Case{0x0D, 0x04}, Case{0x09, 0x08}, Case{0x01, 0x00},
                 Case{0x00, 0x00}}) {
    EXPECT_EQ(ChooseAuthScheme(c.supported), c.chosen) << c.supported;
  }
}

TEST_F(EngineTest, TwoChallengesInARowEndTheRequestWith401) {
  transport_->Enqueue(Answer(401, kNtlmChallenge));
  transport_->Enqueue(Answer(401, kNtlmChallenge));
  // This success must stay unused: the request ends at the second 401, which the count of two
  // sends confirms.
  transport_->Enqueue(Answer(200));
  EXPECT_EQ(Post(), 0);
  EXPECT_EQ(engine_.httpStatus(), 401u);
  EXPECT_EQ(Sends().size(), 2u);
  // With no pair stored, the retry only changes the autologon policy; it carries no explicit
  // credentials and asks nobody.
  EXPECT_EQ(Sends()[1].autologon, http::AutologonPolicy::kLow);
  EXPECT_FALSE(Sends()[1].serverCredentials.set);
  EXPECT_TRUE(prompt_->asked.empty());
}

TEST_F(EngineTest, BasicOnlyGetsNoCredentials) {
  transport_->Enqueue(Answer(401, "WWW-Authenticate: Basic realm=\"sp\"\r\n"));
  EXPECT_EQ(Post(), 0);
  EXPECT_EQ(engine_.httpStatus(), 401u);
  // A single send: Basic is not answered at all, so there is no retry as there is for NTLM.
  EXPECT_EQ(Sends().size(), 1u);
  EXPECT_FALSE(Sends()[0].serverCredentials.set);
}

TEST_F(EngineTest, NoPromptWithoutTargetInformation) {
  // No challenge was recorded for this host, so there is nothing to build a prompt from. The
  // engine gives up without a question and without a message.
  EXPECT_FALSE(engine_.HandleRequestError(401));
  EXPECT_TRUE(prompt_->asked.empty());
  EXPECT_TRUE(shown_.empty());
}

TEST_F(EngineTest, EnteredCredentialsAreCachedPerAuthorityAndSentBeforeTheFirstSend) {
  platform::credentials::TargetInformationStore::Process().RecordChallenge("sp.example.com", "NTLM");
  prompt_->answers.push_back({PromptOutcome::kOk, "alice", "TARNWICK", "secret"});
  ASSERT_TRUE(engine_.HandleRequestError(401));
  ASSERT_EQ(prompt_->asked.size(), 1u);
  EXPECT_EQ(prompt_->asked[0].message, "Connecting to sp.example.com.");
  EXPECT_EQ(prompt_->asked[0].authError, 0u);

  transport_->Enqueue(Answer(200));
  EXPECT_EQ(Post(), 1);
  const http::RecordedCredentials& sent = Sends().back().serverCredentials;
  EXPECT_TRUE(sent.set);
  EXPECT_EQ(sent.scheme, http::kAuthSchemeNegotiate);
  EXPECT_EQ(sent.user, "alice@TARNWICK");
  EXPECT_EQ(sent.password, "secret");

  // The same host on another port is another authority: nothing is sent.
  CBaseWebServices other(relay_);
  other.SetTarget(u"sp.example.com", u"sp.example.com:8080", u"http://", 8080);
  transport_->Enqueue(Answer(200));
  other.OpenSession(false);
  other.SendRequest(u"GET", u"", u"/");
  EXPECT_FALSE(Sends().back().serverCredentials.set);
  EXPECT_EQ(Sends().back().autologon, http::AutologonPolicy::kLow);
}

TEST_F(EngineTest, ChallengeIsAnsweredWithCachedCredentialsForTheOfferedScheme) {
  // Filed under scheme and authority, the same key the engine uses for its target. A name ending
  // in "@" has no domain part.
  ProcessSignInMemory().credentials.Store(u"http://sp.example.com", u"bob@", u"pw");
  transport_->Enqueue(Answer(401, "WWW-Authenticate: Digest realm=\"sp\", nonce=\"n\"\r\n"));
  transport_->Enqueue(Answer(200));
  EXPECT_EQ(Post(), 1);
  ASSERT_EQ(Sends().size(), 2u);
  // The scheme comes from the challenge and not from the stored pair: the server offers only
  // Digest, so the retry uses Digest.
  EXPECT_EQ(Sends()[1].serverCredentials.scheme, http::kAuthSchemeDigest);
  EXPECT_EQ(Sends()[1].serverCredentials.user, "bob@");
}

TEST_F(EngineTest, WrongPasswordLeadsToAPrefilledPromptThatReplacesTheCachedPair) {
  platform::credentials::TargetInformationStore::Process().RecordChallenge("sp.example.com", "NTLM");
  prompt_->answers.push_back({PromptOutcome::kOk, "alice", "TARNWICK", "wrong"});
  prompt_->answers.push_back({PromptOutcome::kOk, "alice", "TARNWICK", "right"});
  ASSERT_TRUE(engine_.HandleRequestError(401));
  // No request is sent between the two calls, so this one must ask again even though a pair is
  // already stored.
  ASSERT_TRUE(engine_.HandleRequestError(401));
  ASSERT_EQ(prompt_->asked.size(), 2u);
  EXPECT_EQ(prompt_->prefilledUsers[1], "alice");
  // Store replaces the entry of the authority, so only the newer password remains for later
  // requests.
  EXPECT_EQ(ProcessSignInMemory().credentials.Find(u"http://sp.example.com")->password, u"right");
}

TEST_F(EngineTest, FailedPromptIsAskedAgainBoundedAndCancelStops) {
  platform::credentials::TargetInformationStore::Process().RecordChallenge("sp.example.com", "Negotiate");
  for (int i = 0; i < 10; ++i) prompt_->answers.push_back({PromptOutcome::kError, "", "", ""});
  EXPECT_FALSE(engine_.AskCredentials());
  EXPECT_EQ(prompt_->asked.size(), 5u);
  EXPECT_EQ(prompt_->asked[1].authError, platform::credentials::kLogonFailure);

  prompt_->answers.clear();
  prompt_->answers.push_back({PromptOutcome::kCancelled, "", "", ""});
  CBaseWebServices fresh(relay_);
  fresh.SetTarget(u"sp.example.com", u"sp.example.com", u"http://", 80);
  EXPECT_FALSE(fresh.HandleRequestError(401));
  EXPECT_FALSE(ProcessSignInMemory().credentials.Contains(u"http://sp.example.com"));
}

TEST_F(EngineTest, ProxyChallengeIsAnsweredWithTheLoggedOnUser) {
  transport_->Enqueue(Answer(407, "Proxy-Authenticate: NTLM\r\n"));
  transport_->Enqueue(Answer(200));
  EXPECT_EQ(Post(), 1);
  ASSERT_EQ(Sends().size(), 2u);
  EXPECT_TRUE(Sends()[1].proxyCredentials.set);
  EXPECT_EQ(Sends()[1].proxyCredentials.scheme, http::kAuthSchemeNtlm);
  // An empty user means that no name was entered or looked up; the proxy is answered for the
  // logged-on user.
  EXPECT_EQ(Sends()[1].proxyCredentials.user, "");

  // A second request meets two proxy refusals in a row, which end it with 407 just as two 401
  // answers end one with 401.
  transport_->Enqueue(Answer(407, "Proxy-Authenticate: NTLM\r\n"));
  transport_->Enqueue(Answer(407, "Proxy-Authenticate: NTLM\r\n"));
  EXPECT_EQ(Post(), 0);
  EXPECT_EQ(engine_.httpStatus(), 407u);
}

TEST_F(EngineTest, ProxyAndServerChallengesOfOneRequestAreAnsweredSideBySide) {
  ProcessSignInMemory().credentials.Store(u"http://sp.example.com", u"bob@", u"pw");
  // The 401 follows a 407 directly and is still answered, so challenges of the proxy and of the
  // server are not counted together toward the bound of two.
  transport_->Enqueue(Answer(407, "Proxy-Authenticate: Negotiate\r\n"));
  transport_->Enqueue(Answer(401, kNtlmChallenge));
  transport_->Enqueue(Answer(200));
  EXPECT_EQ(Post(), 1);
  ASSERT_EQ(Sends().size(), 3u);
  // The stored pair goes out from the first send; the proxy's answer from
  // the second on, also with the server's.
  EXPECT_EQ(Sends()[0].serverCredentials.scheme, http::kAuthSchemeNegotiate);
  EXPECT_FALSE(Sends()[0].proxyCredentials.set);
  for (std::size_t i : {1u, 2u}) {
    EXPECT_TRUE(Sends()[i].proxyCredentials.set) << i;
    EXPECT_EQ(Sends()[i].proxyCredentials.scheme, http::kAuthSchemeNegotiate) << i;
  }
  // The first send used Negotiate for lack of a challenge; the 401 offered only NTLM, so the same
  // pair goes out again under NTLM.
  EXPECT_EQ(Sends()[2].serverCredentials.scheme, http::kAuthSchemeNtlm);
  EXPECT_EQ(Sends()[2].serverCredentials.user, "bob@");
}

// The probe's answer: a 403 naming the sign-in and landing pages.
constexpr char kFormsHeaders[] =
    "X-Forms_Based_Auth_Required: http://sp.example.com/_login/default.aspx\r\n"
    "X-Forms_Based_Auth_Return_Url: http://sp.example.com/_layouts/Error.aspx\r\n";

class FormsEngineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The sign-in page asks where to sign in on the process transport.
    previousTransport_ =
        platform::http::ReplaceProcessTransport(std::make_unique<platform::http::RelayTransport>(scripted_));
    script_ = std::make_shared<testing::FakePageScript>();
    browser_ = std::make_unique<testing::FakeBrowserScope>(script_);
    script_->cookies["http://sp.example.com"] = "FedAuth=abc; rtFa=def";
  }
  void TearDown() override {
    browser_.reset();
    platform::http::ReplaceProcessTransport(std::move(previousTransport_));
    EngineTest::TearDown();
  }

  // A request refused with the forms headers, as a forms site answers.
  void RefuseWithFormsHeaders(CBaseWebServices& engine) {
    // A failed ASSERT in this helper leaves only the helper, not the test that called it.
    transport_->Enqueue(Answer(403, kFormsHeaders));
    engine.OpenSession(false);
    ASSERT_EQ(engine.SendRequest(u"POST", u"Content-Type: text/xml\r\n", u"/_vti_bin/Lists.asmx"), 0);
    ASSERT_TRUE(engine.formsSignInOffered());
  }

  // The next sign-in: the probe's answer, then the page lands at once.
  void ExpectSignIn() {
    // Used up by the probe that HandleRequestError sends before it opens a page, so call this only
    // after the refused request has taken its own answer.
    transport_->Enqueue(Answer(403, kFormsHeaders));
    // The page ends at the return address named in the headers, which is what counts as a
    // completed sign-in. One entry serves one sign-in.
    script_->settles.push_back(
        {testing::FakePageScript::TopLevel("http://sp.example.com/_layouts/Error.aspx")});
  }

  std::shared_ptr<testing::FakePageScript> script_;
  std::unique_ptr<testing::FakeBrowserScope> browser_;
  std::unique_ptr<platform::http::HttpTransport> previousTransport_;
};

TEST_F(FormsEngineTest, FormsSignInThatIsNotCompletedFailsQuietly) {
  RefuseWithFormsHeaders(engine_);
  transport_->Enqueue(Answer(403, kFormsHeaders));  // the probe; the page never lands
  EXPECT_FALSE(engine_.HandleRequestError(403));
  // The engine keeps treating the site as a forms site although the sign-in failed; only the
  // cookie is missing.
  EXPECT_TRUE(engine_.formsSignIn());
  EXPECT_EQ(script_->pagesOpened, 1);
  EXPECT_EQ(script_->pagesClosed, 1);
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(ProcessSignInMemory().cookies.Contains(u"http://sp.example.com", 80));
}

TEST_F(FormsEngineTest, FormsCookieRidesOnEveryRequestAndWindowsCredentialsAreNotApplied) {
  RefuseWithFormsHeaders(engine_);
  ExpectSignIn();
  ASSERT_TRUE(engine_.HandleRequestError(403));
  EXPECT_EQ(script_->pagesOpened, 1);
  EXPECT_EQ(script_->navigations, std::vector<std::string>{"http://sp.example.com/_login/default.aspx"});
  EXPECT_TRUE(engine_.freshSignInNext());
  EXPECT_TRUE(ProcessSignInMemory().cookieText.empty());
  transport_->Enqueue(Answer(200));
  EXPECT_EQ(Post(engine_.BuildHeaders(u"Content-Type: text/xml; charset=utf-8\r\n")), 1);
  EXPECT_EQ(Sends().back().headers, (std::vector<std::string>{"Cookie:FedAuth=abc; rtFa=def",
                                                              "Content-Type: text/xml; charset=utf-8"}));
  EXPECT_NE(Sends().back().autologon, http::AutologonPolicy::kLow);

  // A second 403 on the same engine always shows the sign-in page again.
  RefuseWithFormsHeaders(engine_);
  ExpectSignIn();
  ASSERT_TRUE(engine_.HandleRequestError(403));
  EXPECT_EQ(script_->pagesOpened, 2);

  // A new engine for the server finds the cached cookie without a sign-in;
  // one for another server does not get it.
  CBaseWebServices other(relay_);
  other.SetTarget(u"sp.example.com", u"sp.example.com", u"http://", 80);
  RefuseWithFormsHeaders(other);
  EXPECT_TRUE(other.HandleRequestError(403));
  EXPECT_EQ(script_->pagesOpened, 2);
  EXPECT_EQ(other.BuildHeaders(u"X: y\r\n"), u"Cookie:FedAuth=abc; rtFa=def\r\nX: y\r\n");
  CBaseWebServices elsewhere(relay_);
  elsewhere.SetTarget(u"other.example.com", u"other.example.com", u"http://", 80);
  elsewhere.SetFormsSignIn(true);
  EXPECT_EQ(elsewhere.BuildHeaders(u"X: y\r\n"), u"X: y\r\n");
}

TEST_F(FormsEngineTest, BrowserCookiesAreReusedWithoutSignIn) {
  // A cookie the browser already holds is tried first, so no page is opened.
  browser_->backend().stored = u"FedAuth=xyz";
  RefuseWithFormsHeaders(engine_);
  EXPECT_TRUE(engine_.HandleRequestError(403));
  EXPECT_EQ(script_->pagesOpened, 0);
  // The store returns a complete header line with its line end, ready to be put before other
  // headers.
  EXPECT_EQ(ProcessSignInMemory().cookies.Lookup(u"http://sp.example.com", 80), u"Cookie:FedAuth=xyz\r\n");
}

TEST_F(FormsEngineTest, PlainForbiddenIsAccessDeniedAndNothingIsRetried) {
  transport_->Enqueue(Answer(403));
  engine_.SetSubject(u"http://sp.example.com/Shared Documents/100% Plan.pdf");
  EXPECT_EQ(Post(), 0);
  EXPECT_FALSE(engine_.formsSignInOffered());
  const std::size_t sendsBefore = Sends().size();
  EXPECT_FALSE(engine_.HandleRequestError(403));
  EXPECT_FALSE(engine_.formsSignIn());
  EXPECT_EQ(Sends().size(), sendsBefore);  // no probe, no sign-in
  EXPECT_EQ(script_->pagesOpened, 0);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(
      shown_[0].text.find(u"Access to http://sp.example.com/Shared Documents/100% Plan.pdf was denied by "
                          u"the server http://sp.example.com."),
      std::u16string::npos);

  // Without a subject the message names the address that was refused.
  CBaseWebServices site(relay_);
  site.SetTarget(u"sp.example.com", u"sp.example.com:8080", u"http://", 8080);
  site.OpenSession(false);
  transport_->Enqueue(Answer(403));
  site.SendRequest(u"PROPFIND", u"Depth: 1\r\n", u"/sites/team%20a");
  EXPECT_FALSE(site.HandleRequestError(403));
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_NE(shown_[1].text.find(u"Access to http://sp.example.com:8080/sites/team a was denied"),
            std::u16string::npos);
}

}  // namespace
}  // namespace tarnwick
