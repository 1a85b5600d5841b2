// The answer's header blocks across the exchanges of one transfer, as
// libcurl's callbacks hand them over: which answer the caller reads, which
// schemes were offered, and what the end of the transfer leaves.
#include "platform/http/response_headers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_layer.h"

namespace platform::http {
namespace {

using State = ResponseHeaders::State;

// Steps of a sequence: "send" (libcurl sends a request), "body" (entity
// bytes arrive), "begin" (the request starts a new transfer) or header
// text, handed over line by line; text without its empty line stops
// inside the block.
constexpr const char* kSend = "send";
constexpr const char* kBody = "body";
constexpr const char* kBegin = "begin";

const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
const std::string kOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n";
const std::string kNoContent = "HTTP/1.1 204 No Content\r\n\r\n";
const std::string kChallenge =
    "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: NTLM\r\nWWW-Authenticate: Negotiate\r\n"
    "Content-Length: 0\r\n\r\n";
const std::string kUnknownChallenge =
    "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Bearer realm=\"x\"\r\n\r\n";
const std::string kProxyChallenge =
    "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"p\"\r\n\r\n";
const std::string kTunnel = "HTTP/1.1 200 Connection established\r\n\r\n";
const std::string kMoved = "HTTP/1.1 301 Moved Permanently\r\nLocation: /b\r\n\r\n";
const std::string kToPlain = "HTTP/1.1 302 Found\r\nLocation: http://host/a\r\n\r\n";

struct End {
  TransferEnd how;
  std::uint32_t connectStatus;
  Settlement settlement;
};

struct SequenceCase {
  const char* name;
  std::vector<std::string> steps;
  State state;                    // after the steps
  std::optional<End> end = {};    // then the transfer ends so
  std::string finalHeaders = {};  // empty: no final answer
  std::uint32_t finalStatus = 0;
  std::uint32_t serverSchemes = 0;
  std::uint32_t proxySchemes = 0;
  int challenges = 0;  // kServerChallenge events
};

// Each line of `text` with its line end, as libcurl hands them over.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

const SequenceCase kCases[] = {
    {.name = "ContinueThenOk",
     .steps = {kSend, kContinue, kOk, kBody},
     .state = State::kFinal,
     .finalHeaders = kOk,
     .finalStatus = 200},
    {.name = "ContinueAloneIsNoAnswer", .steps = {kSend, kContinue}, .state = State::kAwaiting},
    {.name = "ContinueThenClose",
     .steps = {kSend, kContinue},
     .state = State::kAwaiting,
     .end = End{TransferEnd::kOk, 0, Settlement::kNoAnswer}},
    {.name = "ChallengeThenOkOnTheSameHandle",
     .steps = {kSend, kChallenge, kSend, kOk},
     .state = State::kFinal,
     .finalHeaders = kOk,
     .finalStatus = 200,
     .serverSchemes = kAuthSchemeNtlm | kAuthSchemeNegotiate,
     .challenges = 1},
    {.name = "ChallengeAwaitsTheFollowUp",
     .steps = {kSend, kChallenge},
     .state = State::kFollowing,
     .serverSchemes = kAuthSchemeNtlm | kAuthSchemeNegotiate,
     .challenges = 1},
    {.name = "ChallengeNotAnsweredIsFinalAtTheEnd",
     .steps = {kSend, kChallenge},
     .state = State::kFollowing,
     .end = End{TransferEnd::kOk, 0, Settlement::kAnswered},
     .finalHeaders = kChallenge,
     .finalStatus = 401,
     .serverSchemes = kAuthSchemeNtlm | kAuthSchemeNegotiate,
     .challenges = 1},
    {.name = "ChallengeWithABodyIsFinalWhenTheBodyComes",
     .steps = {kSend, kChallenge, kBody},
     .state = State::kFinal,
     .finalHeaders = kChallenge,
     .finalStatus = 401,
     .serverSchemes = kAuthSchemeNtlm | kAuthSchemeNegotiate,
     .challenges = 1},
    {.name = "ChallengeOfUnknownSchemesIsNoChallengeEvent",
     .steps = {kSend, kUnknownChallenge, kBody},
     .state = State::kFinal,
     .finalHeaders = kUnknownChallenge,
     .finalStatus = 401},
    {.name = "ChallengeWhoseBodyBrokeOff",
     .steps = {kSend, kChallenge},
     .state = State::kFollowing,
     .end = End{TransferEnd::kBrokeOff, 0, Settlement::kAnsweredBodyLost},
     .finalHeaders = kChallenge,
     .finalStatus = 401,
     .serverSchemes = kAuthSchemeNtlm | kAuthSchemeNegotiate,
     .challenges = 1},
    {.name = "ProxyChallengeOnConnectThenOk",
     .steps = {kProxyChallenge, kTunnel, kSend, kOk},
     .state = State::kFinal,
     .finalHeaders = kOk,
     .finalStatus = 200,
     .proxySchemes = kAuthSchemeBasic},
    {.name = "ProxyChallengeOnConnectIsNoAnswerYet",
     .steps = {kProxyChallenge},
     .state = State::kConnecting,
     .proxySchemes = kAuthSchemeBasic},
    {.name = "ProxyChallengeOnConnectEndsTheTransfer",
     .steps = {kProxyChallenge},
     .state = State::kConnecting,
     .end = End{TransferEnd::kFailed, 407, Settlement::kAnswered},
     .finalHeaders = kProxyChallenge,
     .finalStatus = 407,
     .proxySchemes = kAuthSchemeBasic},
    {.name = "ProxyChallengeToThePlainRequest",
     .steps = {kSend, kProxyChallenge},
     .state = State::kFollowing,
     .end = End{TransferEnd::kOk, 0, Settlement::kAnswered},
     .finalHeaders = kProxyChallenge,
     .finalStatus = 407,
     .proxySchemes = kAuthSchemeBasic},
    {.name = "RedirectFollowed",
     .steps = {kSend, kMoved, kSend, kOk, kBody},
     .state = State::kFinal,
     .finalHeaders = kOk,
     .finalStatus = 200},
    {.name = "RedirectNotFollowedIsFinalWithItsBody",
     .steps = {kSend, kMoved, kBody},
     .state = State::kFinal,
     .finalHeaders = kMoved,
     .finalStatus = 301},
    {.name = "RefusedRedirectIsTheAnswer",
     .steps = {kSend, kToPlain},
     .state = State::kFollowing,
     .end = End{TransferEnd::kProtocolRefused, 0, Settlement::kAnswered},
     .finalHeaders = kToPlain,
     .finalStatus = 302},
    {.name = "RefusedProtocolWithoutARedirectFails",
     .steps = {kSend, kChallenge},
     .state = State::kFollowing,
     .end = End{TransferEnd::kProtocolRefused, 0, Settlement::kFailed},
     .serverSchemes = kAuthSchemeNtlm | kAuthSchemeNegotiate,
     .challenges = 1},
    {.name = "CloseInsideTheHeaders",
     .steps = {kSend, "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n"},
     .state = State::kAwaiting,
     .end = End{TransferEnd::kOk, 0, Settlement::kClosedInHeaders}},
    {.name = "CloseInsideTheHeadersSeenAsAWeirdReply",
     .steps = {kSend, "HTTP/1.1 200 OK\r\n"},
     .state = State::kAwaiting,
     .end = End{TransferEnd::kWeirdReply, 0, Settlement::kClosedInHeaders}},
    {.name = "CloseInsideTheHeadersOfTheFollowUp",
     .steps = {kSend, kChallenge, kSend, "HTTP/1.1 200 OK\r\n"},
     .state = State::kAwaiting,
     .end = End{TransferEnd::kOk, 0, Settlement::kClosedInHeaders},
     .serverSchemes = kAuthSchemeNtlm | kAuthSchemeNegotiate,
     .challenges = 1},
    {.name = "BreakInsideTheHeadersIsTheTransfersFailure",
     .steps = {kSend, "HTTP/1.1 200 OK\r\n"},
     .state = State::kAwaiting,
     .end = End{TransferEnd::kBrokeOff, 0, Settlement::kFailed}},
    {.name = "CloseWithoutAnyAnswer",
     .steps = {kSend},
     .state = State::kAwaiting,
     .end = End{TransferEnd::kOk, 0, Settlement::kNoAnswer}},
    {.name = "FailureWithoutAnyAnswer",
     .steps = {},
     .state = State::kConnecting,
     .end = End{TransferEnd::kFailed, 0, Settlement::kFailed}},
    {.name = "StatusLineStartsANewBlock",
     .steps = {kSend, "HTTP/1.1 200 OK\r\nX-Partial: 1\r\n", kNoContent},
     .state = State::kFinal,
     .finalHeaders = kNoContent,
     .finalStatus = 204},
    {.name = "LinesEndingInABareLineFeed",
     .steps = {kSend, "HTTP/1.1 200 OK\nContent-Length: 0\n\n"},
     .state = State::kFinal,
     .finalHeaders = "HTTP/1.1 200 OK\nContent-Length: 0\n\n",
     .finalStatus = 200},
    {.name = "TrailersLeaveTheFinalAnswer",
     .steps = {kSend, kOk, kBody, "Checksum: 407 abc\r\n\r\n"},
     .state = State::kFinal,
     .finalHeaders = kOk,
     .finalStatus = 200},
    {.name = "TrailersLeaveTheOfferedSchemes",
     .steps = {kProxyChallenge, kTunnel, kSend, kOk, kBody, "Checksum: 407 abc\r\n\r\n",
               "HTTP/1.1 407 x\r\nProxy-Authenticate: NTLM\r\n\r\n"},
     .state = State::kFinal,
     .finalHeaders = kOk,
     .finalStatus = 200,
     .proxySchemes = kAuthSchemeBasic},
    {.name = "OfferedSchemesOutliveTheTransfer",
     .steps = {kProxyChallenge, kTunnel, kSend, kChallenge, kBegin},
     .state = State::kConnecting,
     .serverSchemes = kAuthSchemeNtlm | kAuthSchemeNegotiate,
     .proxySchemes = kAuthSchemeBasic,
     .challenges = 1},
    {.name = "NewTransferForgetsTheLastAnswer",
     .steps = {kSend, kOk, kBegin},
     .state = State::kConnecting,
     .end = End{TransferEnd::kOk, 0, Settlement::kNoAnswer}},
};

class HeaderSequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(HeaderSequences, GiveTheFinalAnswerAndTheOfferedSchemes) {
  const SequenceCase& c = GetParam();
  ResponseHeaders headers;
  int challenges = 0;
  for (const std::string& step : c.steps) {
    if (step == kSend) {
      headers.OnRequestSent();
    } else if (step == kBody) {
      headers.OnBody();
    } else if (step == kBegin) {
      headers.BeginTransfer();
    } else {
      for (const std::string& line : Lines(step)) {
        if (headers.OnHeaderLine(line) == ResponseHeaders::Event::kServerChallenge) ++challenges;
      }
    }
  }
  EXPECT_EQ(headers.state(), c.state);
  if (c.end) {
    EXPECT_FALSE(headers.HaveFinal());
    EXPECT_EQ(headers.Settle(c.end->how, c.end->connectStatus), c.end->settlement);
  }
  EXPECT_EQ(headers.HaveFinal(), !c.finalHeaders.empty());
  if (headers.HaveFinal()) {
    EXPECT_EQ(headers.FinalHeaders(), c.finalHeaders);
    EXPECT_EQ(headers.FinalStatus(), c.finalStatus);
  }
  EXPECT_EQ(headers.OfferedServerSchemes(), c.serverSchemes);
  EXPECT_EQ(headers.OfferedProxySchemes(), c.proxySchemes);
  EXPECT_EQ(challenges, c.challenges);
}

INSTANTIATE_TEST_SUITE_P(Transfers, HeaderSequences, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(StatusLines, GiveTheirThreeDigitCode) {
  EXPECT_EQ(StatusOfBlock("HTTP/1.1 407 Proxy Authentication Required\r\n"), 407u);
  EXPECT_EQ(StatusOfBlock("HTTP/2 200\r\n"), 200u);
  EXPECT_EQ(StatusOfBlock("HTTP/1.1 20"), 0u);
  EXPECT_EQ(StatusOfBlock("HTTP/1.1 2x0 OK\r\n"), 0u);
  EXPECT_EQ(StatusOfBlock("garbage"), 0u);
  EXPECT_EQ(StatusOfBlock("Checksum: 407 abc\r\n"), 0u);  // a trailer, no status line
}

}  // namespace
}  // namespace platform::http
