// The scripted backend answers like the real one and records what the
// code above it asked for.
#include "platform/http/scripted_transport.h"

#include <gtest/gtest.h>

#include "platform/credentials/target_information.h"

namespace platform::http {
namespace {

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
  credentials::TargetInformationStore::Process().Clear();

  auto session = transport.OpenSession({"Tarnwick 2.0", {}, {}});
  auto connection = session->Connect("sp.example", 443);
  auto request = connection->OpenRequest("PROPFIND", "/sites/a", kRequestFlagSecure);
  ASSERT_TRUE(request->AddHeaders("\r\nDepth: 1\r\nAccept: */*"));
  ASSERT_TRUE(request->Send("<propfind/>"));
  ASSERT_TRUE(request->ReceiveResponse());
  std::uint32_t supported = 0, first = 0;
  AuthTarget target = AuthTarget::kProxy;
  ASSERT_TRUE(request->QueryAuthSchemes(supported, first, target));
  EXPECT_EQ(supported, kAuthSchemeNtlm | kAuthSchemeNegotiate);
  EXPECT_EQ(first, kAuthSchemeNtlm);
  EXPECT_TRUE(credentials::TargetInformationStore::Process().Find("sp.example"));

  request->SetCredentials(target, kAuthSchemeNegotiate, "alice@CORP", "pw");
  ASSERT_TRUE(request->Send("<propfind/>"));
  ASSERT_TRUE(request->ReceiveResponse());
  std::uint64_t length = 0;
  ASSERT_TRUE(request->QueryContentLength(length));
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

}  // namespace
}  // namespace platform::http
