// Transport failures and the error numbers they are reported with.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "layer_client.h"
#include "loopback_peer.h"
#include "platform/http/http_layer.h"

namespace tarnwick_test {
namespace {

using namespace platform::http;

// Breaks HTTP exchanges at chosen points and checks how the layer reports it. In the table cases a
// loopback peer runs a handler that closes, resets or stalls, and the client's Exchange shows
// whether receiving the answer or reading its body failed. Other tests cover connecting, name
// lookup and an authenticated retry. A failure has two parts, the number from LastError() and the
// finer reason from LastFailureReason(), and both describe the latest failure, so they are read
// right after it.
struct FailureCase {
  const char* name;
  LoopbackPeer::Handler peer;
  bool failsAtReceive;  // else the answer arrives and its read fails
  std::uint32_t error;
};

class PeerFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PeerFailures, MapToTheirErrorNumbers) {
  const FailureCase& c = GetParam();
  LoopbackPeer peer(c.peer);
  SessionSettings settings = LayerClient::DirectSettings();
  // Keeps the stalled cases short. The settings go into the client's constructor, so the value has
  // to be in place before the client is built.
  settings.timeouts.receiveMs = 300;
  LayerClient client("127.0.0.1", peer.Port(), settings);
  Outcome outcome = Exchange(*client.connection, "GET", "/f", "");
  if (c.failsAtReceive) {
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, c.error);
  } else {
    // Once the headers are complete the exchange counts as answered; a break in the body is
    // reported apart, through readOk and readError.
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_FALSE(outcome.readOk);
    EXPECT_EQ(outcome.readError, c.error);
  }
}

// Reads and never answers; returns when the client hangs up.
void Silent(PeerConnection& connection) {
  while (connection.ReadRequest()) {
  }
}

INSTANTIATE_TEST_SUITE_P(
    Transport, PeerFailures,
    ::testing::Values(FailureCase{"ClosedDuringHeaders",
                                  [](PeerConnection& c) {
                                    c.ReadRequest();
                                    // The status line is whole but the connection ends inside a
                                    // header name, so the 200 must not be reported as an answer.
                                    c.Write("HTTP/1.1 200 OK\r\nContent-Len");
                                    c.Close();
                                  },
                                  true, kErrorConnectionAborted},
                      FailureCase{"ClosedWithoutAnswer",
                                  [](PeerConnection& c) {
                                    c.ReadRequest();
                                    c.Close();
                                  },
                                  true, kErrorConnectionAborted},
                      FailureCase{"ResetDuringBody",
                                  [](PeerConnection& c) {
                                    c.ReadRequest();
                                    // Declares 5000 bytes and delivers 100, so the client is still
                                    // waiting for the body when the connection goes.
                                    c.Write("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" +
                                            std::string(100, 'x'));
                                    // A reset can discard data the client has not read yet. The
                                    // pause lets the headers arrive first, so that the failure
                                    // falls in the body and not at receive.
                                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                    c.Close(true);
                                  },
                                  false, kErrorConnectionAborted},
                      FailureCase{"NeverAnswers", Silent, true, kErrorTimeout},
                      FailureCase{"StopsInTheMiddleOfTheBody",
                                  [](PeerConnection& c) {
                                    c.ReadRequest();
                                    c.Write("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nabc");
                                    // Keeps the connection open after 3 of 5000 bytes, which makes
                                    // this a timeout and not a broken connection.
                                    Silent(c);
                                  },
                                  false, kErrorTimeout}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(Transport, RefusedPortIsCannotConnect) {
  LayerClient client("127.0.0.1", ClosedPort());
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/", 0);
  // The connection is made during Send, so opening the session, connection and request for a
  // closed port raises no error.
  EXPECT_FALSE(request->Send(""));
  EXPECT_EQ(LastError(), kErrorCannotConnect);
  // The number is shared with an unreachable host; the reason tells them apart.
  EXPECT_EQ(LastFailureReason(), FailureReason::kConnectionRefused);
}

// The same stall as the NeverAnswers case, but checking the reason, which the table test does not
// look at.
TEST(Transport, SilentPeerTimesOutWithItsReason) {
  LoopbackPeer peer(Silent);
  SessionSettings settings = LayerClient::DirectSettings();
  settings.timeouts.receiveMs = 300;
  LayerClient client("127.0.0.1", peer.Port(), settings);
  Outcome outcome = Exchange(*client.connection, "GET", "/f", "");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(LastFailureReason(), FailureReason::kTimedOut);
}

TEST(Transport, CloseInsideTheAnswerToTheAuthenticatedRetryIsNoChallenge) {
  // libcurl answers the 401 itself on the same transfer; the connection then
  // closes inside the headers of the answer to the retry.
  LoopbackPeer peer([](PeerConnection& c) {
    // One handler run serves both requests, because the retry with credentials comes over the same
    // connection as the first.
    c.ReadRequest();
    c.Write(Answer(401, "Unauthorized", "", "WWW-Authenticate: Basic realm=\"r\"\r\n"));
    c.ReadRequest();
    c.Write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n");
    c.Close();
  });
  LayerClient client("127.0.0.1", peer.Port());
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/f", 0);
  ASSERT_TRUE(request->SetCredentials(AuthTarget::kServer, kAuthSchemeBasic, "ann", "pw"));
  ASSERT_TRUE(request->Send(""));
  // The complete 401 came first, yet the exchange ended in the broken retry, so the 401 must not
  // be handed out as the answer.
  EXPECT_FALSE(request->ReceiveResponse());
  EXPECT_EQ(LastError(), kErrorConnectionAborted);
  // Two requests show that the retry was really sent; without it the abort could belong to the
  // first exchange.
  ASSERT_EQ(peer.Requests().size(), 2u);
  EXPECT_NE(peer.Requests()[1].find("Authorization: Basic "), std::string::npos);
}

TEST(Transport, ReasonFollowsTheNumberUnlessSetWithIt) {
  SetLastError(kErrorConnectionAborted);
  EXPECT_EQ(LastFailureReason(), FailureReason::kConnectionBroken);
  // The pair is stored as given: this number would not by itself stand for a broken connection,
  // and the reason must survive next to it.
  SetLastFailure(kErrorCannotConnect, FailureReason::kConnectionBroken);
  EXPECT_EQ(LastError(), kErrorCannotConnect);
  EXPECT_EQ(LastFailureReason(), FailureReason::kConnectionBroken);
  // A number without a matching reason gives kUnknown and does not keep the reason of the call
  // before.
  SetLastError(29);
  EXPECT_EQ(LastFailureReason(), FailureReason::kUnknown);
}

// Runs `body` in a child process inside a new network namespace (no
// resolver reachable), returning its exit status; -1 when namespaces are
// not available.
int InIsolatedNetwork(int (*body)()) {
  // unshare changes the process that calls it, so the work is done in a child and the other tests
  // keep their loopback network.
  pid_t child = fork();
  if (child == 0) {
    // 255 is reserved for this case, so `body` has to return 0 to 254. _exit skips the exit
    // handlers and stream buffers copied from the parent.
    if (unshare(CLONE_NEWNET) != 0) _exit(255);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

TEST(Transport, UnknownNameIsNameNotResolved) {
  // A gtest failure recorded in the child would not reach the parent, so the exit status carries
  // the result: 1 for a send that succeeded, 2 for a wrong number, 3 for a wrong reason.
  int result = InIsolatedNetwork([] {
    LayerClient client("tarnwick-no-such-host.invalid", 80);
    std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/", 0);
    if (request->Send("")) return 1;
    if (LastFailureReason() != FailureReason::kNameNotResolved) return 3;
    return LastError() == kErrorNameNotResolved ? 0 : 2;
  });
  if (result < 0) GTEST_SKIP() << "cannot create a network namespace here";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace tarnwick_test
