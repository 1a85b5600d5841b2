// The bytes the layer puts on the wire and how it reads answers, against a
// raw socket peer on loopback.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "layer_client.h"
#include "loopback_peer.h"
#include "platform/http/http_layer.h"

namespace tarnwick_test {
namespace {

using namespace platform::http;

// Answers every request on a connection with `answer`.
LoopbackPeer::Handler AnswerEach(std::string answer) {
  // Captured by value, because the handler runs after this function has returned.
  return [answer](PeerConnection& connection) {
    while (connection.ReadRequest()) {
      // A failed write means the client is gone, so the handler gives up the connection.
      if (!connection.Write(answer)) return;
    }
  };
}

// The port differs from peer to peer, so the expected text cannot contain this line and it is
// built once the peer is listening.
std::string HostLine(std::uint16_t port) { return "Host: 127.0.0.1:" + std::to_string(port) + "\r\n"; }

// One request as the caller describes it and the exact text it must become. An empty body stands
// for a request without an entity.
struct WireCase {
  const char* name;
  const char* verb;
  const char* headerBlock;
  const char* body;
  // The request the peer must see; "{host}" stands for the Host line.
  const char* expected;
};

std::string Expand(std::string text, std::uint16_t port) {
  std::size_t at = text.find("{host}");
  if (at != std::string::npos) text.replace(at, 6, HostLine(port));
  return text;
}

class WireBytes : public ::testing::TestWithParam<WireCase> {};

// Compares the whole request as one string, so header order, spacing and any header added by the
// HTTP library count. The path is passed with a plain space and must arrive as %20.
TEST_P(WireBytes, RequestCarriesExactlyTheCallersHeaders) {
  const WireCase& c = GetParam();
  LoopbackPeer peer(AnswerEach(Answer(200, "OK", "fine")));
  LayerClient client("127.0.0.1", peer.Port());
  Outcome outcome =
      Exchange(*client.connection, c.verb, "/sites/dev/Shared Documents/a.pdf", c.headerBlock, c.body);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  // Also rules out a preliminary request sent ahead of the real one.
  ASSERT_EQ(peer.Requests().size(), 1u);
  EXPECT_EQ(peer.Requests()[0], Expand(c.expected, peer.Port()));
}

// The fixed order is Host, User-Agent, the caller's headers, Connection and then Content-Length.
// The length is 16 for "<soap:Envelope/>" and 0 for an empty POST, while GET, OPTIONS and PROPFIND
// without a body carry none. Caller lines keep their spelling, such as "Cookie:" without a space
// or without a value; an empty first line is dropped and a missing last line end is supplied.
INSTANTIATE_TEST_SUITE_P(
    Verbs, WireBytes,
    ::testing::Values(
        WireCase{"GetWithCookieLine", "GET", "Cookie:FedAuth=77u/PD94\r\n", "",
                 "GET /sites/dev/Shared%20Documents/a.pdf HTTP/1.1\r\n{host}"
                 "User-Agent: Tarnwick 2.0\r\nCookie:FedAuth=77u/PD94\r\nConnection: Keep-Alive\r\n\r\n"},
        WireCase{"SoapPost", "POST",
                 "Content-Type: text/xml; charset=utf-8\r\nSOAPAction: "
                 "\"http://schemas.microsoft.com/sharepoint/soap/GetListItems\"",
                 "<soap:Envelope/>",
                 "POST /sites/dev/Shared%20Documents/a.pdf HTTP/1.1\r\n{host}"
                 "User-Agent: Tarnwick 2.0\r\nContent-Type: text/xml; charset=utf-8\r\n"
                 "SOAPAction: \"http://schemas.microsoft.com/sharepoint/soap/GetListItems\"\r\n"
                 "Connection: Keep-Alive\r\nContent-Length: 16\r\n\r\n<soap:Envelope/>"},
        WireCase{"EmptyPostHasZeroLength", "POST", "", "",
                 "POST /sites/dev/Shared%20Documents/a.pdf HTTP/1.1\r\n{host}"
                 "User-Agent: Tarnwick 2.0\r\nConnection: Keep-Alive\r\nContent-Length: 0\r\n\r\n"},
        WireCase{"Put", "PUT", "", "%PDF-1.7",
                 "PUT /sites/dev/Shared%20Documents/a.pdf HTTP/1.1\r\n{host}"
                 "User-Agent: Tarnwick 2.0\r\nConnection: Keep-Alive\r\nContent-Length: 8\r\n\r\n%PDF-1.7"},
        WireCase{"OptionsProbeWithEmptyFirstLine", "OPTIONS",
                 "\r\nAccept: */*\r\nX-FORMS_BASED_AUTH_ACCEPTED: t\r\nCache-Control: no-cache\r\n", "",
                 "OPTIONS /sites/dev/Shared%20Documents/a.pdf HTTP/1.1\r\n{host}"
                 "User-Agent: Tarnwick 2.0\r\nAccept: */*\r\nX-FORMS_BASED_AUTH_ACCEPTED: t\r\n"
                 "Cache-Control: no-cache\r\nConnection: Keep-Alive\r\n\r\n"},
        WireCase{"PropfindDepthOne", "PROPFIND",
                 "Depth: 1\r\nAccept: */*\r\nX-FORMS_BASED_AUTH_ACCEPTED: t\r\n", "",
                 "PROPFIND /sites/dev/Shared%20Documents/a.pdf HTTP/1.1\r\n{host}"
                 "User-Agent: Tarnwick 2.0\r\nDepth: 1\r\nAccept: */*\r\n"
                 "X-FORMS_BASED_AUTH_ACCEPTED: t\r\nConnection: Keep-Alive\r\n\r\n"},
        WireCase{"EmptyHeaderValueIsSent", "GET", "Cookie:\r\n", "",
                 "GET /sites/dev/Shared%20Documents/a.pdf HTTP/1.1\r\n{host}"
                 "User-Agent: Tarnwick 2.0\r\nCookie:\r\nConnection: Keep-Alive\r\n\r\n"}),
    [](const ::testing::TestParamInfo<WireCase>& info) { return std::string(info.param.name); });

struct StatusCase {
  std::uint32_t status;
  const char* reason;
  const char* extraHeaders;
  std::uint32_t offeredSchemes;  // 0: QueryAuthSchemes must fail
  // Compared when schemes are offered, so rows that offer none leave it 0.
  std::uint32_t firstScheme;
};

class Statuses : public ::testing::TestWithParam<StatusCase> {};

TEST_P(Statuses, StatusBodyAndOfferedSchemesAreReported) {
  const StatusCase& c = GetParam();
  LoopbackPeer peer(AnswerEach(Answer(static_cast<int>(c.status), c.reason, "<body/>", c.extraHeaders)));
  LayerClient client("127.0.0.1", peer.Port());
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/x", 0);
  ASSERT_TRUE(request->Send(""));
  Outcome outcome = ReceiveAll(*request);
  // A 404 or 500 is still a successful receive; `ok` speaks of the transport and not of the
  // status.
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.body, "<body/>");
  std::uint64_t length = 0;
  EXPECT_TRUE(request->QueryContentLength(length));
  // "<body/>" is seven bytes long.
  EXPECT_EQ(length, 7u);
  // rfind with start position 0 can match at the beginning alone, which makes this a prefix check
  // on the status line.
  EXPECT_EQ(outcome.rawHeaders.rfind("HTTP/1.1 " + std::to_string(c.status), 0), 0u);

  std::uint32_t supported = 0, first = 0;
  // Starts as the proxy so that the kServer check below proves the query wrote the value.
  AuthTarget target = AuthTarget::kProxy;
  bool offered = request->QueryAuthSchemes(supported, first, target);
  EXPECT_EQ(offered, c.offeredSchemes != 0);
  if (offered) {
    EXPECT_EQ(supported, c.offeredSchemes);
    EXPECT_EQ(first, c.firstScheme);
    EXPECT_EQ(target, AuthTarget::kServer);
  } else {
    EXPECT_EQ(LastError(), kErrorHeaderNotFound);
  }
}

// The Digest row puts two schemes in one header line. The comma inside realm="a, b" must not split
// the value, while the comma before Basic starts the next scheme. A 401 without a challenge header
// fails the query just as a 200 does.
INSTANTIATE_TEST_SUITE_P(
    Answers, Statuses,
    ::testing::Values(
        StatusCase{200, "OK", "", 0, 0}, StatusCase{207, "Multi-Status", "", 0, 0},
        StatusCase{401, "Unauthorized", "WWW-Authenticate: Negotiate\r\nWWW-Authenticate: NTLM\r\n",
                   kAuthSchemeNegotiate | kAuthSchemeNtlm, kAuthSchemeNegotiate},
        StatusCase{
            401, "Unauthorized",
            "WWW-Authenticate: Digest realm=\"a, b\", nonce=\"n\", qop=\"auth\", Basic realm=\"r\"\r\n",
            kAuthSchemeDigest | kAuthSchemeBasic, kAuthSchemeDigest},
        StatusCase{401, "Unauthorized", "", 0, 0}, StatusCase{404, "Not Found", "", 0, 0},
        StatusCase{500, "Internal Server Error", "", 0, 0}),
    [](const ::testing::TestParamInfo<StatusCase>& info) {
      // The status alone would repeat, since 401 is listed three times, and gtest needs distinct
      // names; the first 401 becomes "401_2".
      return std::to_string(info.param.status) + "_" + std::to_string(info.index);
    });

TEST(Answers, ChunkedEntityIsReassembledAndHasNoLength) {
  LoopbackPeer peer([](PeerConnection& connection) {
    connection.ReadRequest();
    // The chunks arrive in two separate writes, 5 bytes and then 7, and must come out as 12 bytes
    // without the size lines.
    connection.Write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nHello\r\n");
    connection.Write("7\r\n, world\r\n0\r\n\r\n");
  });
  LayerClient client("127.0.0.1", peer.Port());
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/chunked", 0);
  ASSERT_TRUE(request->Send(""));
  Outcome outcome = ReceiveAll(*request, 3);
  EXPECT_EQ(outcome.body, "Hello, world");
  EXPECT_TRUE(outcome.readOk);
  std::uint64_t length = 0;
  // A chunked answer has no Content-Length header, so the query fails and does not offer the 12
  // bytes received.
  EXPECT_FALSE(request->QueryContentLength(length));
  EXPECT_EQ(LastError(), kErrorHeaderNotFound);
}

TEST(Answers, EntityShorterThanItsLengthFailsTheReadWithConnectionAborted) {
  LoopbackPeer peer([](PeerConnection& connection) {
    connection.ReadRequest();
    // Ten bytes of the hundred declared, followed by an orderly close.
    connection.Write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b");
    connection.Close();
  });
  LayerClient client("127.0.0.1", peer.Port());
  Outcome outcome = Exchange(*client.connection, "GET", "/short", "");
  ASSERT_TRUE(outcome.ok);
  // The bytes that did arrive still reach the caller, so a short body is recognised by the failed
  // read and not by missing data.
  EXPECT_EQ(outcome.body, "only ten b");
  EXPECT_FALSE(outcome.readOk);
  EXPECT_EQ(outcome.readError, kErrorConnectionAborted);
}

TEST(Connections, RequestsOfOneConnectionShareOneTcpConnection) {
  LoopbackPeer peer(AnswerEach(Answer(200, "OK", "again")));
  LayerClient client("127.0.0.1", peer.Port());
  EXPECT_EQ(Exchange(*client.connection, "GET", "/one", "").body, "again");
  EXPECT_EQ(Exchange(*client.connection, "POST", "/two", "Content-Type: a/b\r\n", "x").body, "again");
  EXPECT_EQ(peer.Requests().size(), 2u);
  // Two requests over one accepted connection show that it was kept open and reused, even with a
  // change of verb and a body on the second.
  EXPECT_EQ(peer.AcceptedConnections(), 1);
}

// Makes repeatable test bytes from 'a' to 'z'. Stepping by 7 visits all 26 letters before
// repeating, and i / 251 shifts the sequence by one letter every 251 bytes, so lost or misplaced
// blocks show up. Position 1 gives 'h'; position 251 gives 'q' where the plain step would give
// 'p'.
std::string Pattern(std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return bytes;
}

TEST(Uploads, ChunkWritesArriveWholeAfterTheDeclaredLength) {
  LoopbackPeer peer(AnswerEach(Answer(201, "Created", "")));
  LayerClient client("127.0.0.1", peer.Port());
  // 1,536,077 bytes, which the loop below writes as 300 blocks of 5120 and a last one of 77.
  const std::string entity = Pattern(5120 * 300 + 77);  // several large sends and a short tail
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("PUT", "/doc.pdf", 0);
  ASSERT_TRUE(request->SendWithLength(entity.size()));
  // Asking for the answer before the declared bytes are written is refused, and the refusal must
  // leave the upload usable.
  EXPECT_FALSE(request->ReceiveResponse());
  EXPECT_EQ(LastError(), kErrorIncorrectHandleState);
  for (std::size_t offset = 0; offset < entity.size(); offset += 5120) {
    ASSERT_TRUE(
        request->WriteData(entity.data() + offset, std::min<std::size_t>(5120, entity.size() - offset)));
  }
  // With the declared length reached, an empty write is still accepted but one more byte is
  // refused. Neither may disturb the entity, which is compared in full below.
  EXPECT_TRUE(request->WriteData(entity.data(), 0));
  EXPECT_FALSE(request->WriteData("x", 1));
  EXPECT_EQ(LastError(), kErrorInvalidParameter);
  Outcome outcome = ReceiveAll(*request);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.status, 201u);
  ASSERT_EQ(peer.Requests().size(), 1u);
  const std::string seen = peer.Requests()[0];
  std::size_t headEnd = seen.find("\r\n\r\n");
  // The 4 keeps the blank line that ends the headers, so the head is checked exactly and the rest
  // is the entity alone.
  EXPECT_EQ(seen.substr(0, headEnd + 4),
            "PUT /doc.pdf HTTP/1.1\r\n" + HostLine(peer.Port()) +
                "User-Agent: Tarnwick 2.0\r\nConnection: Keep-Alive\r\nContent-Length: " +
                std::to_string(entity.size()) + "\r\n\r\n");
  // Compared inside EXPECT_TRUE, so a mismatch does not print both strings of about 1.5 MB.
  EXPECT_TRUE(seen.substr(headEnd + 4) == entity);
}

// ru_maxrss is the highest value so far, in KiB on Linux. It does not fall when memory is
// released, so two readings show how far the peak rose between them.
long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(Downloads, LargeEntityReadInSmallBlocksIsNotHeldInMemory) {
  constexpr std::size_t kEntityBytes = 96u * 1024 * 1024;
  // 64 KiB goes into 96 MiB exactly 1536 times, so sending whole slices meets the declared length.
  // The handler refers to this string, which therefore has to be declared before the peer and
  // outlive it.
  const std::string slice = Pattern(64 * 1024);
  LoopbackPeer peer([&](PeerConnection& connection) {
    connection.ReadRequest();
    connection.Write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kEntityBytes) + "\r\n\r\n");
    for (std::size_t sent = 0; sent < kEntityBytes; sent += slice.size()) {
      if (!connection.Write(slice)) return;
    }
  });
  LayerClient client("127.0.0.1", peer.Port());
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/big.pdf", 0);
  ASSERT_TRUE(request->Send(""));
  ASSERT_TRUE(request->ReceiveResponse());
  // Taken once the headers are in, so the cost of connecting and of the test data is not counted
  // as growth.
  long before = PeakResidentKiB();
  char block[1024];
  std::uint64_t total = 0;
  bool same = true;
  for (;;) {
    std::size_t got = 0;
    ASSERT_TRUE(request->ReadData(block, sizeof block, got)) << LastError();
    if (got == 0) break;
    // total + i is the position in the entity, and the remainder finds it in the repeated slice:
    // position 65,536 is index 0 again. This holds however few bytes a read returns.
    for (std::size_t i = 0; i < got; ++i) same &= block[i] == slice[(total + i) % slice.size()];
    total += got;
  }
  EXPECT_EQ(total, kEntityBytes);
  EXPECT_TRUE(same);
  // 16 MiB leaves room for ordinary buffers, yet is far below the 96 MiB that keeping the entity
  // would take.
  EXPECT_LT(PeakResidentKiB() - before, 16 * 1024) << "KiB of peak memory grew while reading";
}

}  // namespace
}  // namespace tarnwick_test
