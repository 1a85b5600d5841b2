// Answering 401s: the offered schemes, credentials set on the same request
// and the request sent again, against Digest and NTLMv2 peers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "layer_client.h"
#include "peer_process.h"
#include "platform/credentials/target_information.h"
#include "platform/http/http_layer.h"

namespace tarnwick_test {
namespace {

using namespace platform::http;

// Given to the peer as well as to the client, so both sides agree on the right answer.
constexpr const char* kUser = "alice@TARNWICK";
constexpr const char* kPassword = "S3cret pass";

// Runs the Python peer in the given mode with the credentials it should accept. The caller checks
// Started() before using the port.
std::unique_ptr<PeerProcess> StartAuthPeer(const char* mode) {
  auto peer = std::make_unique<PeerProcess>(
      "/usr/bin/python3", std::vector<std::string>{PeerScript("auth_peer.py"), mode, kUser, kPassword}, true);
  return peer;
}

// Splits the peer's output into one entry per line. A newline at the very end doesn't add an empty
// entry.
std::vector<std::string> LogLines(PeerProcess& peer) {
  std::vector<std::string> lines;
  std::istringstream text(peer.ReadOutput());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// Sends, and on a 401 sets `scheme` credentials on the same request and
// sends again, the way the engine answers a challenge.
Outcome SendAnsweringChallenge(HttpConnection& connection, std::uint32_t scheme, const char* password) {
  std::unique_ptr<HttpRequest> request = connection.OpenRequest("GET", "/doc", 0);
  EXPECT_TRUE(request->Send(""));
  // Reads the 401's body to its end before the same request is sent again.
  Outcome first = ReceiveAll(*request);
  // Covers failure too: if nothing was received, status is still 0 and the caller gets that
  // outcome with its error.
  if (first.status != 401) return first;
  std::uint32_t supported = 0, firstScheme = 0;
  // Starts as the wrong value on purpose, so the check for kServer proves that the query filled it
  // in.
  AuthTarget target = AuthTarget::kProxy;
  EXPECT_TRUE(request->QueryAuthSchemes(supported, firstScheme, target));
  EXPECT_EQ(target, AuthTarget::kServer);
  // `supported` is a bit mask of all offered schemes, so the wanted one is tested with & rather
  // than ==.
  EXPECT_NE(supported & scheme, 0u);
  EXPECT_TRUE(request->SetCredentials(target, scheme, kUser, password));
  EXPECT_TRUE(request->Send(""));
  return ReceiveAll(*request);
}

TEST(Challenges, SeenChallengeGivesTheHostTargetInformation) {
  auto peer = StartAuthPeer("ntlm");
  ASSERT_TRUE(peer->Started());
  auto& store = platform::credentials::TargetInformationStore::Process();
  // The store is shared by the whole process, and other tests also talk to 127.0.0.1. Without
  // clearing it, the lookup below could find their entry.
  store.Clear();
  EXPECT_FALSE(store.Find("127.0.0.1"));
  LayerClient client("127.0.0.1", peer->Port());
  // No credentials are set: seeing the 401 is enough to record the target.
  Outcome outcome = Exchange(*client.connection, "GET", "/doc", "");
  EXPECT_EQ(outcome.status, 401u);
  auto info = store.Find("127.0.0.1");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->dnsServerName, "127.0.0.1");
  EXPECT_EQ(info->packageName, "Negotiate");
}

struct SchemeCase {
  const char* name;
  const char* peerMode;
  std::uint32_t scheme;  // what the engine passes
};

class PasswordSchemes : public ::testing::TestWithParam<SchemeCase> {};

// Each password gets a client of its own. On a shared one, the wrong password could ride on a
// connection that the right one had already authenticated.
TEST_P(PasswordSchemes, RightPasswordIsAcceptedAndWrongOneEndsWith401) {
  const SchemeCase& c = GetParam();
  auto peer = StartAuthPeer(c.peerMode);
  ASSERT_TRUE(peer->Started());
  {
    LayerClient client("127.0.0.1", peer->Port());
    Outcome good = SendAnsweringChallenge(*client.connection, c.scheme, kPassword);
    EXPECT_EQ(good.status, 200u);
    EXPECT_EQ(good.body, "welcome");
  }
  {
    LayerClient client("127.0.0.1", peer->Port());
    Outcome bad = SendAnsweringChallenge(*client.connection, c.scheme, "wrong");
    // A refused password is still a complete HTTP exchange, so it shows up as status 401 and not
    // as a transport error.
    EXPECT_TRUE(bad.ok);
    EXPECT_EQ(bad.status, 401u);
  }
}

INSTANTIATE_TEST_SUITE_P(Auth, PasswordSchemes,
                         ::testing::Values(SchemeCase{"Ntlm", "ntlm", kAuthSchemeNtlm},
                                           // A typed password under Negotiate is answered with NTLM.
                                           SchemeCase{"NegotiateWithPassword", "ntlm", kAuthSchemeNegotiate},
                                           SchemeCase{"Digest", "digest", kAuthSchemeDigest}),
                         [](const ::testing::TestParamInfo<SchemeCase>& info) {
                           // Becomes the last part of the test's name, so it may hold only
                           // letters, digits and underscores, and must differ from case to case.
                           return std::string(info.param.name);
                         });

// The next request sets the cached credentials before its first send, as
// the engine does; libcurl only reuses an NTLM-authenticated connection
// for a request that carries the same NTLM credentials.
TEST(Ntlm, AuthenticatedConnectionServesTheNextRequestWithoutANewHandshake) {
  auto peer = StartAuthPeer("ntlm");
  ASSERT_TRUE(peer->Started());
  LayerClient client("127.0.0.1", peer->Port());
  ASSERT_EQ(SendAnsweringChallenge(*client.connection, kAuthSchemeNegotiate, kPassword).status, 200u);
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/next", 0);
  ASSERT_TRUE(request->SetCredentials(AuthTarget::kServer, kAuthSchemeNegotiate, kUser, kPassword));
  ASSERT_TRUE(request->Send(""));
  EXPECT_EQ(ReceiveAll(*request).status, 200u);
  std::vector<std::string> log = LogLines(*peer);
  ASSERT_FALSE(log.empty());
  // The last request logged is /next, and it came with an empty authorization field, so no
  // handshake was made for it.
  EXPECT_NE(log.back().find("\"path\": \"/next\""), std::string::npos);
  EXPECT_NE(log.back().find("\"authorization\": \"\""), std::string::npos);
  // Checks every logged request, the handshake included: all of them came over connection 1.
  for (const std::string& line : log) EXPECT_NE(line.find("\"connection\": 1"), std::string::npos) << line;
}

// The engine's upload loop: a 401 or 12032 makes it send the whole entity
// again on the same request.
TEST(StreamedUpload, IsSentAgainAfterTheChallengeAndSucceedsWithDigest) {
  auto peer = StartAuthPeer("digest");
  ASSERT_TRUE(peer->Started());
  LayerClient client("127.0.0.1", peer->Port());
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("PUT", "/doc.pdf", 0);
  // 102403 bytes, so the loop below makes 20 writes of 5120 bytes and a last one of 3.
  const std::string entity(5120 * 20 + 3, 'p');
  std::vector<std::string> steps;
  // Bounds the loop, so a peer that keeps refusing fails the test instead of hanging it.
  for (int attempt = 0; attempt < 4; ++attempt) {
    bool ok = request->SendWithLength(entity.size());
    // Once a call fails, `ok` stops the later ones, so LastError() still belongs to the call that
    // failed.
    for (std::size_t offset = 0; ok && offset < entity.size(); offset += 5120)
      ok = request->WriteData(entity.data() + offset, std::min<std::size_t>(5120, entity.size() - offset));
    ok = ok && request->ReceiveResponse();
    std::uint32_t status = 0;
    if (ok) request->QueryStatusCode(status);
    // Each attempt leaves one entry, a status or an error, which the assertions below print when
    // they fail.
    steps.push_back(ok ? std::to_string(status) : "error " + std::to_string(LastError()));
    if (ok && status == 401) {
      ASSERT_TRUE(request->SetCredentials(AuthTarget::kServer, kAuthSchemeDigest, kUser, kPassword));
      continue;
    }
    // The layer wants the entity once more. Credentials set earlier stay on the request, so the
    // loop only has to send again.
    if (!ok && LastError() == kErrorResendRequest) continue;
    break;
  }
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), "200") << ::testing::PrintToString(steps);
  // Leaves room for one challenge, one resend request and the success, as in "401", "error 12032",
  // "200".
  EXPECT_LE(steps.size(), 3u) << ::testing::PrintToString(steps);
}

TEST(Autologon, WithoutTicketsNegotiateEndsWith401) {
  auto peer = StartAuthPeer("ntlm");
  ASSERT_TRUE(peer->Started());
  ::setenv("KRB5CCNAME", "FILE:/nonexistent/tarnwick-no-tickets", 1);
  LayerClient client("127.0.0.1", peer->Port());
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/doc", 0);
  // No SetCredentials call follows, so the policy alone decides whether the layer tries to answer
  // the challenge by itself.
  ASSERT_TRUE(request->SetAutologonPolicy(AutologonPolicy::kLow));
  ASSERT_TRUE(request->Send(""));
  Outcome outcome = ReceiveAll(*request);
  EXPECT_EQ(outcome.status, 401u);
  for (const std::string& line : LogLines(*peer))
    EXPECT_EQ(line.find("NTLM "), std::string::npos) << "no password-based answer: " << line;
}

}  // namespace
}  // namespace tarnwick_test
