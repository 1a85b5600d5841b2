// The engine against the SharePoint emulator on loopback: each way of
// signing in, end to end through HandleRequestError and the prompt.
#include <stdlib.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "peer_process.h"
#include "tests/net/engine_fixture.h"
#include "tests/support/fake_browser.h"

namespace tarnwick {
namespace {

using platform::credentials::PromptOutcome;
const std::string kEmulator = TARNWICK_EMULATOR_DIR;

// Each test starts its own server process with a fresh state directory and chooses the way of
// signing in by the extra arguments. The engine and the queued prompt come from EngineTest; only
// the transport behind the relay changes.
class EmulatorEngineTest : public EngineTest {
 protected:
  void StartEmulator(const std::vector<std::string>& extra) {
    char pattern[] = "/tmp/tarnwick-engine-XXXXXX";
    // mkdtemp replaces the six X characters in place, which is why the pattern is a writable array
    // and not a pointer to a literal.
    directory_ = mkdtemp(pattern);
    std::vector<std::string> arguments = {
        kEmulator + "/serve",    "--state", directory_, "--seed", "demo", "--port", "0", "--log",
        directory_ + "/log.json"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    server_ = std::make_unique<tarnwick_test::PeerProcess>("/usr/bin/python3", arguments, true);
    ASSERT_TRUE(server_->Started());
    // The real transport, not the scripted one.
    curl_ = platform::http::CreateCurlTransport();
    // The engine was already built on `relay_`, so redirecting the relay moves it to the real
    // network without building another engine.
    relay_.RelayTo(*curl_);
    // Port 0 above leaves the choice of port to the server, so the target can be set only now that
    // the real number is known. The first argument is the bare host, the second the host with its
    // port.
    engine_.SetTarget(u"127.0.0.1", u"127.0.0.1:" + Decimal(server_->Port()), u"http://", server_->Port());
  }

  // The order matters. `curl_` is a member of this class and is destroyed before the base's
  // `engine_`, so the session is closed while its transport still exists. The server goes before
  // its directory, because it writes its log there.
  void TearDown() override {
    engine_.CloseSession();
    server_.reset();
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
    EngineTest::TearDown();
  }

  // Digits are ASCII, so widening them one character at a time gives correct UTF-16.
  static std::u16string Decimal(int value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
  }

  // The log; the server writes a record after its answer went out, so
  // wait (bounded) until it holds `expected` when one is given.
  std::string Log(const std::string& expected = {}) const {
    // With a text to wait for, this reads at most 101 times with 100 pauses of 50 ms, about five
    // seconds. The last read is returned whatever it holds, so a missing record fails the caller's
    // check instead of hanging the test.
    for (int attempt = 0;; ++attempt) {
      std::ifstream file(directory_ + "/log.json");
      std::stringstream text;
      text << file.rdbuf();
      if (expected.empty() || text.str().find(expected) != std::string::npos || attempt == 100)
        return text.str();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  // GET of a demo file, repeated while HandleRequestError asks for it.
  int GetWithRetries(int& attempts) {
    // `attempts` ends as the number of requests made when the loop stops early: a first try that
    // succeeds leaves 1. The limit of eight keeps an engine that asks for a retry every time from
    // looping forever; in that case the count ends at 9.
    for (attempts = 1; attempts <= 8; ++attempts) {
      engine_.OpenSession(false);
      engine_.SetRawBody("");
      if (engine_.SendRequest(u"GET", u"", u"/sites/demo/Shared Documents/Report.pdf")) return 1;
      // False means the engine has given up, after a cancel or after telling the user, so another
      // request would be pointless.
      if (!engine_.HandleRequestError(engine_.httpStatus())) return 0;
    }
    return 0;
  }

  std::string directory_;
  std::unique_ptr<tarnwick_test::PeerProcess> server_;
  std::unique_ptr<platform::http::HttpTransport> curl_;
};

TEST_F(EmulatorEngineTest, NtlmWrongPasswordThenRightOneSignsIn) {
  StartEmulator({"--auth", "ntlm"});
  prompt_->answers.push_back({PromptOutcome::kOk, "alice", "TARNWICK", "wrong"});
  prompt_->answers.push_back({PromptOutcome::kOk, "alice", "TARNWICK", "alice-demo-password"});
  int attempts = 0;
  EXPECT_EQ(GetWithRetries(attempts), 1);
  // The first request goes out before any prompt and is refused, the second carries the wrong
  // password, the third the right one: three requests for two prompts.
  EXPECT_EQ(attempts, 3);
  ASSERT_EQ(prompt_->asked.size(), 2u);
  EXPECT_EQ(prompt_->asked[0].message, "Connecting to 127.0.0.1.");
  // The second prompt comes back with the name typed into the first, so the user has only the
  // password to correct.
  EXPECT_EQ(prompt_->prefilledUsers[1], "alice");
  EXPECT_GT(engine_.responseBytes().size(), 100u);
  // rfind with position 0 can match only at the very start, so this checks that the body begins
  // like a PDF rather than being an error page.
  EXPECT_EQ(engine_.responseBytes().rfind("%PDF", 0), 0u);
  EXPECT_NE(Log("NTLM ").find("NTLM "), std::string::npos);
}

TEST_F(EmulatorEngineTest, DigestSignsInAfterOnePrompt) {
  StartEmulator({"--auth", "digest"});
  prompt_->answers.push_back({PromptOutcome::kOk, "bob", "TARNWICK", "bob-demo-password"});
  int attempts = 0;
  EXPECT_EQ(GetWithRetries(attempts), 1);
  EXPECT_EQ(prompt_->asked.size(), 1u);
  EXPECT_NE(Log("Digest ").find("Digest "), std::string::npos);
}

TEST_F(EmulatorEngineTest, CancelEndsTheRetries) {
  StartEmulator({"--auth", "ntlm"});
  prompt_->answers.push_back({PromptOutcome::kCancelled, "", "", ""});
  int attempts = 0;
  EXPECT_EQ(GetWithRetries(attempts), 0);
  // The status of the refused request survives the cancel, so callers can still see why the
  // request failed.
  EXPECT_EQ(engine_.httpStatus(), 401u);
  EXPECT_EQ(prompt_->asked.size(), 1u);
}

TEST_F(EmulatorEngineTest, BasicOnlyServerNeverGetsThePassword) {
  StartEmulator({"--auth", "basic"});
  // One answer for each of the eight possible tries, so that a prompt, if one were raised, would
  // really supply a password and the checks below would notice it.
  for (int i = 0; i < 8; ++i)
    prompt_->answers.push_back({PromptOutcome::kOk, "alice", "TARNWICK", "alice-demo-password"});
  int attempts = 0;
  EXPECT_EQ(GetWithRetries(attempts), 0);
  EXPECT_EQ(engine_.httpStatus(), 401u);
  // No prompt can help: the user is told instead.
  EXPECT_TRUE(prompt_->asked.empty());
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_EQ(Log().find("\"Authorization\""), std::string::npos);
}

TEST_F(EmulatorEngineTest, FormsSiteWithoutABrowserSaysSoAndStops) {
  StartEmulator({"--auth", "forms"});
  auto script = std::make_shared<testing::FakePageScript>();
  testing::FakeBrowserScope browser(script);
  // The fake backend refuses to open, which takes the engine down the path where forms sign-in is
  // needed but cannot be shown.
  browser.backend().canOpen = false;
  int attempts = 0;
  EXPECT_EQ(GetWithRetries(attempts), 0);
  EXPECT_EQ(engine_.httpStatus(), 403u);
  // The status alone does not tell the two kinds of 403 apart: here the engine has recognised a
  // forms site, while the plain 403 in the next test leaves this flag false.
  EXPECT_TRUE(engine_.formsSignIn());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(shown_[0].text.find(u"could not be started"), std::u16string::npos);
}

TEST_F(EmulatorEngineTest, PlainForbiddenUnderWindowsSignInIsAccessDenied) {
  // The fault makes the server answer 403 for everything below the demo site, with no sign-in
  // scheme requested on the command line.
  StartEmulator({"--fault", "path=/sites/demo/*,status=403"});
  int attempts = 0;
  EXPECT_EQ(GetWithRetries(attempts), 0);
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(engine_.httpStatus(), 403u);
  EXPECT_FALSE(engine_.formsSignIn());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(shown_[0].text.find(u"was denied by the server http://127.0.0.1:"), std::u16string::npos);
}

TEST_F(EmulatorEngineTest, ProbeCarriesItsExactHeaderBlock) {
  StartEmulator({});
  // The address names no port, yet the expected Host header carries the server's: the connection
  // follows SetTarget, and the address supplies only the path. That path is cut back to the folder
  // and its space sent as %20.
  engine_.ProbeServer(u"http://127.0.0.1/sites/demo/Shared Documents/Report.pdf");
  const std::string expected =
      "\"method\": \"OPTIONS\", \"path\": \"/sites/demo/Shared%20Documents/\", "
      "\"headers\": [[\"Host\", \"127.0.0.1:" +
      std::to_string(server_->Port()) +
      "\"], [\"User-Agent\", \"Tarnwick 2.0\"], [\"Accept\", \"*/*\"], "
      "[\"X-FORMS_BASED_AUTH_ACCEPTED\", \"t\"], [\"Cache-Control\", \"no-cache\"], "
      "[\"Connection\", \"Keep-Alive\"]]";
  // One unbroken string is compared, so a header that is added, dropped or moved fails the test.
  EXPECT_NE(Log(expected).find(expected), std::string::npos) << Log();
}

// A throw-away Kerberos realm: the user's tickets answer Negotiate without
// any prompt.
TEST_F(EmulatorEngineTest, KerberosSiteSignsInWithoutAPrompt) {
  char pattern[] = "/tmp/tarnwick-realm-XXXXXX";
  const std::string realm = mkdtemp(pattern);
  const std::string start =
      "/usr/bin/python3 " + kEmulator + "/testrealm start " + realm + "/kdc 2>/dev/null";
  FILE* output = popen(start.c_str(), "r");
  std::string keytab;
  std::array<char, 512> line{};
  // The script prints NAME=value lines. For "KEYTAB=/a/b" the sign is at index 6, so the name is
  // the first six characters and the value starts at index 7. Lines without a sign are skipped.
  while (output != nullptr && fgets(line.data(), line.size(), output) != nullptr) {
    std::string text(line.data());
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = text.substr(0, equals);
    // The Kerberos library reads these variables from the environment of this process, so they
    // must be set before the engine makes its first request.
    if (name == "KRB5_CONFIG" || name == "KRB5CCNAME") setenv(name.c_str(), text.c_str() + equals + 1, 1);
    if (name == "KEYTAB") keytab = text.substr(equals + 1);
  }
  // pclose waits for the script and returns its exit status. The realm counts as up only if that
  // is zero and a keytab was named, since the server cannot be started for Negotiate without one.
  const bool realmUp = output != nullptr && pclose(output) == 0 && !keytab.empty();
  if (realmUp) {
    StartEmulator({"--auth", "negotiate", "--keytab", keytab});
    // Negotiate asks for a ticket by the server's host name, so the numeric address set by
    // StartEmulator is replaced by a name before the first request.
    engine_.SetTarget(u"localhost", u"localhost:" + Decimal(server_->Port()), u"http://", server_->Port());
    int attempts = 0;
    EXPECT_EQ(GetWithRetries(attempts), 1);
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(prompt_->asked.empty());
    EXPECT_NE(Log("Negotiate ").find("Negotiate "), std::string::npos);
  }
  // The realm is stopped and its directory removed even when the start failed. The skip comes last
  // because GTEST_SKIP returns from the test body and would pass over this cleanup.
  std::system(
      ("/usr/bin/python3 " + kEmulator + "/testrealm stop " + realm + "/kdc >/dev/null 2>&1").c_str());
  std::filesystem::remove_all(realm);
  if (!realmUp) GTEST_SKIP() << "no Kerberos test realm (krb5-kdc missing)";
}

}  // namespace
}  // namespace tarnwick
