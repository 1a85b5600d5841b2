// Negotiate (Kerberos tickets from a throw-away realm) and NTLMv2 against
// the SharePoint emulator. Skipped when the emulator is not there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "layer_client.h"
#include "peer_process.h"
#include "platform/http/http_layer.h"

namespace tarnwick_test {
namespace {

using namespace platform::http;

const std::string kEmulator = TARNWICK_EMULATOR_DIR;

class Emulator : public ::testing::Test {
 protected:
  // Runs once for the whole suite. Each early return leaves server_ null, which SetUp turns into a
  // skip of every test.
  static void SetUpTestSuite() {
    if (!std::filesystem::exists(kEmulator + "/serve") || !std::filesystem::exists(kEmulator + "/testrealm"))
      return;
    // mkdtemp writes the chosen name over the XXXXXX, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tarnwick-realm-XXXXXX";
    directory_ = mkdtemp(pattern);
    std::filesystem::create_directory(directory_ + "/state");
    std::string command =
        "/usr/bin/python3 " + kEmulator + "/testrealm start " + directory_ + "/realm 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    std::array<char, 512> line;
    // The realm script prints NAME=value lines. They are split at the first "=", so a value may
    // contain more of them: "KRB5CCNAME=FILE:/tmp/cc" has equals at 10 and its value from 11.
    while (output != nullptr && fgets(line.data(), line.size(), output) != nullptr) {
      std::string text(line.data());
      if (!text.empty() && text.back() == '\n') text.pop_back();
      std::size_t equals = text.find('=');
      if (equals == std::string::npos) continue;
      std::string name = text.substr(0, equals);
      // Set in this process, so that its Kerberos library finds the realm and the user's tickets.
      if (name == "KRB5_CONFIG" || name == "KRB5CCNAME") setenv(name.c_str(), text.c_str() + equals + 1, 1);
      if (name == "KEYTAB") keytab_ = text.substr(equals + 1);
    }
    // pclose waits for the script and returns its exit status. A failed start or a missing keytab
    // means no server is started.
    if (output == nullptr || pclose(output) != 0 || keytab_.empty()) return;
    // Port 0 lets the system choose a free port; the tests ask Port() for the real one.
    server_ = new PeerProcess(
        "/usr/bin/python3",
        {kEmulator + "/serve", "--state", directory_ + "/state", "--seed", "demo", "--auth", "negotiate,ntlm",
         "--keytab", keytab_, "--port", "0", "--log", directory_ + "/log.json"},
        true);
  }

  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    // Empty when setup stopped before making the directory. Otherwise the realm is stopped and
    // removed even if the server never started, and only after the server is gone.
    if (directory_.empty()) return;
    std::string command =
        "/usr/bin/python3 " + kEmulator + "/testrealm stop " + directory_ + "/realm >/dev/null 2>&1";
    std::system(command.c_str());
    std::filesystem::remove_all(directory_);
  }

  void SetUp() override {
    if (server_ == nullptr || !server_->Started()) GTEST_SKIP() << "emulator or test realm not available";
  }

  // Gives an empty string while the log file doesn't exist yet, which LogWith treats as "not there
  // yet".
  static std::string Log() {
    std::ifstream file(directory_ + "/log.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // The log once it holds `line`: the emulator writes a request's line only
  // after it has sent the answer. Gives up after 10 s.
  static std::string LogWith(const std::string& line) {
    std::string text = Log();
    for (int waited = 0; text.find(line) == std::string::npos && waited < 200; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      text = Log();
    }
    // Returned even if the line never came, so the caller's own check fails with the text at hand.
    return text;
  }

  // Static because the suite's setup and teardown are static, and shared by all its tests.
  static inline std::string directory_;
  static inline std::string keytab_;
  static inline PeerProcess* server_ = nullptr;
};

TEST_F(Emulator, AutologonAnswersNegotiateWithTheUsersTickets) {
  // The service principal is HTTP/localhost.
  LayerClient client("localhost", server_->Port());
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/sites/demo/", 0);
  ASSERT_TRUE(request->SetAutologonPolicy(AutologonPolicy::kLow));
  ASSERT_TRUE(request->Send(""));
  Outcome outcome = ReceiveAll(*request);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.status, 200u);
  // The space after "Negotiate" means a token must follow, so a bare scheme name in the log
  // doesn't count.
  EXPECT_NE(LogWith("\"status\": 200").find("Negotiate "), std::string::npos);
}

// The same path as the test above but with no autologon policy set, which shows that the tickets
// are used only on request.
TEST_F(Emulator, WithoutAutologonNoTicketIsOffered) {
  LayerClient client("localhost", server_->Port());
  Outcome outcome = Exchange(*client.connection, "GET", "/sites/demo/", "");
  EXPECT_EQ(outcome.status, 401u);
}

TEST_F(Emulator, NtlmV2WithTheDeliveredUserName) {
  LayerClient client("localhost", server_->Port());
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/sites/demo/", 0);
  ASSERT_TRUE(request->Send(""));
  // The first send carries no credentials, so the server must refuse it; this makes the later 200
  // the work of the credentials.
  ASSERT_EQ(ReceiveAll(*request).status, 401u);
  // As the prompt delivers "TARNWICK\alice": user@domain.
  ASSERT_TRUE(request->SetCredentials(AuthTarget::kServer, kAuthSchemeNegotiate, "alice@TARNWICK",
                                      "alice-demo-password"));
  ASSERT_TRUE(request->Send(""));
  EXPECT_EQ(ReceiveAll(*request).status, 200u);
}

}  // namespace
}  // namespace tarnwick_test
