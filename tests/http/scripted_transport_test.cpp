// The scripted backend answers like the real one and records what the
// code above it asked for.
#include "tests/support/scripted_transport.h"

#include <gtest/gtest.h>

#include "platform/credentials/target_information.h"

namespace platform::http {
namespace {

// Plays prepared answers through session, connection and request objects, then compares what the
// callers received with what the transport recorded. An answer comes from the queue or from a
// responder function, and one send uses up one queued answer. A request goes through its send, any
// body writes, ReceiveResponse and then the queries and reads. A failed step returns false and
// leaves its number in LastError(), so that number is checked straight after the step.
TEST(ScriptedTransport, ChallengeThenResendWithCredentialsIsRecorded) {
  ScriptedTransport transport;
  ScriptedResponse challenge;
  challenge.status = 401;
  challenge.reason = "Unauthorized";
  challenge.headers = "WWW-Authenticate: NTLM\r\nWWW-Authenticate: Negotiate\r\n";
  transport.Enqueue(challenge);
  ScriptedResponse answer;
  answer.headers = "Content-Length: 5\r\n";
  answer.body = "hello";
  transport.Enqueue(answer);
  // The store belongs to the whole process, so an entry left by an earlier test could satisfy the
  // Find below.
  credentials::TargetInformationStore::Process().Clear();

  auto session = transport.OpenSession({"Tarnwick 2.0", {}, {}});
  auto connection = session->Connect("sp.example", 443);
  auto request = connection->OpenRequest("PROPFIND", "/sites/a", kRequestFlagSecure);
  // The block opens with an empty line and its last header has no line end. The record checked
  // below holds just the two header lines.
  ASSERT_TRUE(request->AddHeaders("\r\nDepth: 1\r\nAccept: */*"));
  ASSERT_TRUE(request->Send("<propfind/>"));
  ASSERT_TRUE(request->ReceiveResponse());
  std::uint32_t supported = 0, first = 0;
  // Starts at the value the answer must replace: the 401 offers server schemes, and the
  // credentials set with this target are expected in serverCredentials.
  AuthTarget target = AuthTarget::kProxy;
  ASSERT_TRUE(request->QueryAuthSchemes(supported, first, target));
  EXPECT_EQ(supported, kAuthSchemeNtlm | kAuthSchemeNegotiate);
  // The NTLM line comes before the Negotiate line in the challenge; the supported mask says
  // nothing about that order.
  EXPECT_EQ(first, kAuthSchemeNtlm);
  EXPECT_TRUE(credentials::TargetInformationStore::Process().Find("sp.example"));

  request->SetCredentials(target, kAuthSchemeNegotiate, "alice@CORP", "pw");
  ASSERT_TRUE(request->Send("<propfind/>"));
  ASSERT_TRUE(request->ReceiveResponse());
  std::uint64_t length = 0;
  ASSERT_TRUE(request->QueryContentLength(length));
  // Three bytes for a body of five: the reads give "hel", "lo" and then nothing, which is why
  // three capacities of 3 are recorded.
  char block[3];
  std::size_t got = 0;
  std::string body;
  while (request->ReadData(block, sizeof block, got) && got > 0) body.append(block, got);
  EXPECT_EQ(body, "hello");

  const auto& sends = transport.Sends();
  ASSERT_EQ(sends.size(), 2u);
  EXPECT_EQ(sends[0].verb, "PROPFIND");
  EXPECT_TRUE(sends[0].secure);
  EXPECT_EQ(sends[0].headers, (std::vector<std::string>{"Depth: 1", "Accept: */*"}));
  EXPECT_FALSE(sends[0].serverCredentials.set);
  EXPECT_EQ(sends[1].serverCredentials.user, "alice@CORP");
  EXPECT_EQ(sends[1].readCapacities, (std::vector<std::size_t>{3, 3, 3}));
}

TEST(ScriptedTransport, ScriptedFailuresHappenAtTheirStep) {
  ScriptedTransport transport;
  ScriptedResponse resend;
  // The error belongs to the write step, so SendWithLength still succeeds and WriteData is the
  // call that fails.
  resend.writeError = kErrorResendRequest;
  transport.Enqueue(resend);
  auto session = transport.OpenSession({});
  auto request = session->Connect("h", 80)->OpenRequest("PUT", "/f", 0);
  ASSERT_TRUE(request->SendWithLength(4));
  EXPECT_FALSE(request->WriteData("abcd", 4));
  EXPECT_EQ(LastError(), kErrorResendRequest);
  EXPECT_FALSE(request->Send(""));  // script used up
  EXPECT_EQ(LastError(), kErrorCannotConnect);
}

// The responder answers what the queue does not; a fault fails the Nth call
// of its step once, across requests, and says which request it hit.
TEST(ScriptedTransport, InjectedFaultHitsTheNthCallOfItsStepOnce) {
  ScriptedTransport transport;
  transport.SetResponder([](const RecordedSend& send) -> std::optional<ScriptedResponse> {
    // No answer from the responder makes the send fail with kErrorCannotConnect, as checked at the
    // end.
    if (send.path == "/gone") return std::nullopt;
    ScriptedResponse answer;
    answer.body = "abc";
    return answer;
  });
  transport.InjectFault({TransportStep::kRead, 3, kErrorConnectionAborted});
  auto connection = transport.OpenSession({})->Connect("h", 80);
  auto readAll = [](HttpRequest& request) {
    char block[2];
    std::size_t got = 0;
    std::string body;
    while (request.ReadData(block, sizeof block, got)) {
      // A successful read of zero bytes ends the body; a failed read drops what was collected.
      // With two-byte blocks "abc" takes three reads: "ab", "c" and the empty one.
      if (got == 0) return body;
      body.append(block, got);
    }
    return std::string("failed");
  };
  // (path, body read): reads 1-2 fill "ab", the 3rd fails; later reads pass.
  const std::vector<std::pair<std::string, std::string>> cases = {{"/one", "failed"}, {"/two", "abc"}};
  for (const auto& [path, expected] : cases) {
    auto request = connection->OpenRequest("GET", path, 0);
    ASSERT_TRUE(request->Send(""));
    ASSERT_TRUE(request->ReceiveResponse());
    EXPECT_EQ(readAll(*request), expected) << path;
  }
  EXPECT_TRUE(transport.FaultFired());
  // The value is an index into the sends counted from zero, so 0 is the request for /one.
  EXPECT_EQ(transport.FaultedSend(), std::optional<std::size_t>(0));
  auto gone = connection->OpenRequest("GET", "/gone", 0);
  EXPECT_FALSE(gone->Send(""));
  EXPECT_EQ(LastError(), kErrorCannotConnect);
}

}  // namespace
}  // namespace platform::http
