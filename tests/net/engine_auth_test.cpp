#include "platform/browser/sign_in_browser.h"
#include "plugin/util/messages.h"
#include "tests/net/engine_fixture.h"

namespace tarnwick {
namespace {

namespace http = platform::http;
using platform::credentials::PromptOutcome;

const char kNtlmChallenge[] = "WWW-Authenticate: NTLM\r\n";

TEST(ChooseAuthSchemeTest, PrefersNegotiateThenNtlmThenPassportThenDigestNeverBasic) {
  struct Case {
    std::uint32_t supported, chosen;
  };
  for (Case c : {Case{0x1F, 0x10}, Case{0x0F, 0x02}, Case{0x0D, 0x04}, Case{0x09, 0x08}, Case{0x01, 0x00},
                 Case{0x00, 0x00}}) {
    EXPECT_EQ(ChooseAuthScheme(c.supported), c.chosen) << c.supported;
  }
}

TEST_F(EngineTest, TwoChallengesInARowEndTheRequestWith401) {
  transport_->Enqueue(Answer(401, kNtlmChallenge));
  transport_->Enqueue(Answer(401, kNtlmChallenge));
  transport_->Enqueue(Answer(200));
  EXPECT_EQ(Post(), 0);
  EXPECT_EQ(engine_.httpStatus, 401u);
  EXPECT_EQ(Sends().size(), 2u);
  EXPECT_EQ(Sends()[1].autologon, http::AutologonPolicy::kLow);
  EXPECT_FALSE(Sends()[1].serverCredentials.set);
  EXPECT_TRUE(prompt_->asked.empty());
}

TEST_F(EngineTest, BasicOnlyGetsNoCredentials) {
  transport_->Enqueue(Answer(401, "WWW-Authenticate: Basic realm=\"sp\"\r\n"));
  EXPECT_EQ(Post(), 0);
  EXPECT_EQ(engine_.httpStatus, 401u);
  EXPECT_EQ(Sends().size(), 1u);
  EXPECT_FALSE(Sends()[0].serverCredentials.set);
}

TEST_F(EngineTest, NoPromptWithoutTargetInformation) {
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
  CBaseWebServices other;
  other.SetTarget(u"sp.example.com", u"sp.example.com:8080", u"http://", 8080);
  transport_->Enqueue(Answer(200));
  other.OpenSession(0);
  other.SendRequest(u"GET", u"", u"/");
  EXPECT_FALSE(Sends().back().serverCredentials.set);
  EXPECT_EQ(Sends().back().autologon, http::AutologonPolicy::kLow);
}

TEST_F(EngineTest, ChallengeIsAnsweredWithCachedCredentialsForTheOfferedScheme) {
  ProcessSignInMemory().credentials.Store(u"http://sp.example.com", u"bob@", u"pw");
  transport_->Enqueue(Answer(401, "WWW-Authenticate: Digest realm=\"sp\", nonce=\"n\"\r\n"));
  transport_->Enqueue(Answer(200));
  EXPECT_EQ(Post(), 1);
  ASSERT_EQ(Sends().size(), 2u);
  EXPECT_EQ(Sends()[1].serverCredentials.scheme, http::kAuthSchemeDigest);
  EXPECT_EQ(Sends()[1].serverCredentials.user, "bob@");
}

TEST_F(EngineTest, WrongPasswordLeadsToAPrefilledPromptThatReplacesTheCachedPair) {
  platform::credentials::TargetInformationStore::Process().RecordChallenge("sp.example.com", "NTLM");
  prompt_->answers.push_back({PromptOutcome::kOk, "alice", "TARNWICK", "wrong"});
  prompt_->answers.push_back({PromptOutcome::kOk, "alice", "TARNWICK", "right"});
  ASSERT_TRUE(engine_.HandleRequestError(401));
  ASSERT_TRUE(engine_.HandleRequestError(401));
  ASSERT_EQ(prompt_->asked.size(), 2u);
  EXPECT_EQ(prompt_->prefilledUsers[1], "alice");
  EXPECT_EQ(ProcessSignInMemory().credentials.Find(u"http://sp.example.com")->password, u"right");
}

TEST_F(EngineTest, FailedPromptIsAskedAgainBoundedAndCancelStops) {
  platform::credentials::TargetInformationStore::Process().RecordChallenge("sp.example.com", "Negotiate");
  for (int i = 0; i < 10; ++i) prompt_->answers.push_back({PromptOutcome::kError, "", "", ""});
  EXPECT_FALSE(engine_.PromptCredentials());
  EXPECT_EQ(prompt_->asked.size(), 5u);
  EXPECT_EQ(prompt_->asked[1].authError, platform::credentials::kLogonFailure);

  prompt_->answers.clear();
  prompt_->answers.push_back({PromptOutcome::kCancelled, "", "", ""});
  CBaseWebServices fresh;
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
  EXPECT_EQ(Sends()[1].proxyCredentials.user, "");

  transport_->Enqueue(Answer(407, "Proxy-Authenticate: NTLM\r\n"));
  transport_->Enqueue(Answer(407, "Proxy-Authenticate: NTLM\r\n"));
  EXPECT_EQ(Post(), 0);
  EXPECT_EQ(engine_.httpStatus, 407u);
}

class FakeBrowser final : public platform::browser::BrowserBackend {
 public:
  std::optional<std::u16string> stored;
  bool signInSucceeds = false;
  int signIns = 0;
  std::optional<std::u16string> ReadCookies(const std::u16string&) override { return stored; }
  bool SignIn(const std::u16string&, std::uint16_t) override {
    ++signIns;
    if (signInSucceeds) stored = u"FedAuth=abc; rtFa=def";
    return signInSucceeds;
  }
};

TEST_F(EngineTest, FormsSignInWithoutBrowserCookiesFailsQuietly) {
  EXPECT_FALSE(engine_.HandleRequestError(403));
  EXPECT_TRUE(engine_.fbaMode);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(EngineTest, FormsCookieRidesOnEveryRequestAndWindowsCredentialsAreNotApplied) {
  auto browser = std::make_unique<FakeBrowser>();
  FakeBrowser* fake = browser.get();
  fake->signInSucceeds = true;
  auto previous = platform::browser::InstallBrowser(std::move(browser));

  ASSERT_TRUE(engine_.HandleRequestError(403));
  EXPECT_EQ(fake->signIns, 1);
  EXPECT_TRUE(engine_.forceFbaLogin);
  transport_->Enqueue(Answer(200));
  EXPECT_EQ(Post(engine_.BuildHeaders(u"Content-Type: text/xml; charset=utf-8\r\n")), 1);
  EXPECT_EQ(Sends().back().headers,
            (std::vector<std::string>{"Cookie:FedAuth=abc; rtFa=def", "Content-Type: text/xml; charset=utf-8"}));
  EXPECT_NE(Sends().back().autologon, http::AutologonPolicy::kLow);

  // A second 403 on the same engine always shows the sign-in page again.
  ASSERT_TRUE(engine_.HandleRequestError(403));
  EXPECT_EQ(fake->signIns, 2);

  // A new engine for the server finds the cached cookie without a sign-in.
  CBaseWebServices other;
  other.SetTarget(u"sp.example.com", u"sp.example.com", u"http://", 80);
  EXPECT_TRUE(other.HandleRequestError(403));
  EXPECT_EQ(fake->signIns, 2);
  platform::browser::InstallBrowser(std::move(previous));
}

TEST_F(EngineTest, BrowserCookiesAreReusedWithoutSignIn) {
  auto browser = std::make_unique<FakeBrowser>();
  FakeBrowser* fake = browser.get();
  fake->stored = u"FedAuth=xyz";
  auto previous = platform::browser::InstallBrowser(std::move(browser));
  EXPECT_TRUE(engine_.HandleRequestError(403));
  EXPECT_EQ(fake->signIns, 0);
  EXPECT_EQ(ProcessSignInMemory().cookies.Lookup(u"http://sp.example.com", 80), u"Cookie:FedAuth=xyz\r\n");
  platform::browser::InstallBrowser(std::move(previous));
}

}  // namespace
}  // namespace tarnwick
