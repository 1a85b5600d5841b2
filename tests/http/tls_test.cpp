// Certificate checks: a self-signed certificate fails with 12175 until the
// security flags say to ignore it; https never redirects to http.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "layer_client.h"
#include "loopback_peer.h"
#include "peer_process.h"
#include "platform/http/http_layer.h"

namespace tarnwick_test {
namespace {

using namespace platform::http;

// Runs https requests against a peer process that presents a certificate made for the test suite.
// The suite setup writes the key and certificate into a temporary directory, StartPeer hands their
// paths to the peer, and the teardown deletes them. The flag cases vary what the request ignores
// about the certificate, while the redirect test adds a second, plain peer as the place that must
// not be visited. The directory name is static, so the setup has to run before StartPeer.
class SelfSigned : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/tarnwick-tls-XXXXXX";
    // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
    // array.
    directory_ = mkdtemp(pattern);
    // No subject alternative name: the certificate names another host.
    std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=tarnwick.test"
        " -keyout " +
        directory_ + "/key.pem -out " + directory_ +
        "/cert.pem"
        " >/dev/null 2>&1";
    // The output of openssl is discarded, which leaves the exit status as the sign that both files
    // were made.
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(directory_); }

  // The caller owns the process and has to hold the pointer for as long as it talks to the peer.
  // An empty redirect leaves the third script argument out.
  static std::unique_ptr<PeerProcess> StartPeer(const std::string& redirect = "") {
    std::vector<std::string> arguments{PeerScript("tls_peer.py"), directory_ + "/cert.pem",
                                       directory_ + "/key.pem"};
    if (!redirect.empty()) arguments.push_back(redirect);
    return std::make_unique<PeerProcess>("/usr/bin/python3", arguments, true);
  }

  static inline std::string directory_;
};

struct FlagCase {
  const char* name;
  std::uint32_t flags;
  bool passes;
};

class CertificateFlags : public SelfSigned, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(CertificateFlags, DecideWhetherTheUntrustedCertificatePasses) {
  const FlagCase& c = GetParam();
  auto peer = StartPeer();
  ASSERT_TRUE(peer->Started());
  LayerClient client("127.0.0.1", peer->Port());
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/", kRequestFlagSecure);
  // Set before Send, because the certificate is judged during the handshake.
  ASSERT_TRUE(request->SetSecurityFlags(c.flags));
  bool sent = request->Send("");
  // The refusal may show up in Send or while receiving; both ways must end in the same error
  // number.
  if (!c.passes) {
    Outcome outcome;
    if (sent) {
      outcome = ReceiveAll(*request);
    } else {
      outcome.error = LastError();
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, kErrorSecureFailure);
    return;
  }
  ASSERT_TRUE(sent) << LastError();
  Outcome outcome = ReceiveAll(*request);
  EXPECT_EQ(outcome.status, 200u);
  EXPECT_EQ(outcome.body, "secure");
}

INSTANTIATE_TEST_SUITE_P(
    Tls, CertificateFlags,
    ::testing::Values(
        FlagCase{"NoFlags", 0, false},
        FlagCase{"AllThreeIgnored",
                 kSecurityIgnoreUnknownCa | kSecurityIgnoreCertCnInvalid | kSecurityIgnoreCertDateInvalid,
                 true},
        FlagCase{"NameStillChecked", kSecurityIgnoreUnknownCa | kSecurityIgnoreCertDateInvalid, false},
        // The CA check cannot be skipped without the date check.
        FlagCase{"CaWithoutDate", kSecurityIgnoreUnknownCa | kSecurityIgnoreCertCnInvalid, false}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

TEST_F(SelfSigned, RedirectFromHttpsToHttpIsNotFollowed) {
  // Would answer 200 with "plain" if the redirect were followed. It is created first because its
  // port goes into the redirect address.
  LoopbackPeer plain([](PeerConnection& connection) {
    while (connection.ReadRequest()) connection.Write(Answer(200, "OK", "plain"));
  });
  auto peer = StartPeer("http://127.0.0.1:" + std::to_string(plain.Port()) + "/landing");
  ASSERT_TRUE(peer->Started());
  LayerClient client("127.0.0.1", peer->Port());
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/", kRequestFlagSecure);
  request->SetSecurityFlags(0x3100);
  ASSERT_TRUE(request->Send(""));
  Outcome outcome = ReceiveAll(*request);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  // The redirect itself is handed to the caller as a finished answer, not as an error.
  EXPECT_EQ(outcome.status, 302u);
  EXPECT_TRUE(plain.Requests().empty());
}

}  // namespace
}  // namespace tarnwick_test
