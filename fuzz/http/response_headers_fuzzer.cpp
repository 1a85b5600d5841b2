// libFuzzer target: any header lines through the state machine of a
// transfer's answers, as libcurl's callbacks hand them over, then the
// final answer through the header lookups the request makes.
//
// Input: lines, each with its line end. "@send", "@body" and "@begin" are
// the request's own events; "@end N S" ends the transfer (N picks how,
// S is the proxy's CONNECT status). Every other line is a header line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/http/header_text.h"
#include "platform/http/http_layer.h"
#include "platform/http/response_headers.h"

using namespace platform::http;

namespace {

constexpr std::uint32_t kKnownSchemes =
    kAuthSchemeBasic | kAuthSchemeNtlm | kAuthSchemePassport | kAuthSchemeDigest | kAuthSchemeNegotiate;

void Check(bool holds) {
  if (!holds) std::abort();
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// A value found is trimmed and stays on its line.
void CheckFoundValue(const std::optional<std::string>& value) {
  if (!value) return;
  Check(value->find('\n') == std::string::npos);
  Check(value->empty() || (!Blank(value->front()) && !Blank(value->back()) && value->back() != '\r'));
}

// A length read back from its own decimal text is the same length.
void CheckContentLength(std::string_view text) {
  const std::optional<std::uint64_t> length = ParseContentLength(text);
  if (!length) return;
  Check(ParseContentLength(std::to_string(*length)) == length);
  Check(ParseContentLength(" " + std::to_string(*length) + "\t") == length);
}

void CheckLookups(std::string_view raw) {
  for (const char* name : {"Content-Length", "Location", "Retry-After", "DAV"}) {
    const std::optional<std::string> value = FindHeaderValue(raw, name);
    CheckFoundValue(value);
    if (value) CheckContentLength(*value);
  }
}

TransferEnd EndNumbered(unsigned number) {
  switch (number % 5) {
    case 0:
      return TransferEnd::kOk;
    case 1:
      return TransferEnd::kProtocolRefused;
    case 2:
      return TransferEnd::kBrokeOff;
    case 3:
      return TransferEnd::kWeirdReply;
    default:
      return TransferEnd::kFailed;
  }
}

void CheckFinal(const ResponseHeaders& headers, std::uint32_t connectStatus) {
  if (!headers.HaveFinal()) return;
  const std::uint32_t status = StatusOfBlock(headers.FinalHeaders());
  Check(headers.FinalStatus() == status || (connectStatus == 407 && headers.FinalStatus() == 407));
  CheckLookups(headers.FinalHeaders());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  ResponseHeaders headers;
  std::uint32_t connectStatus = 0;
  bool settled = false;
  while (!input.empty() && !settled) {
    std::size_t end = input.find('\n');
    end = end == std::string_view::npos ? input.size() : end + 1;
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end);
    if (line.starts_with("@send")) {
      headers.OnRequestSent();
    } else if (line.starts_with("@body")) {
      headers.OnBody();
      Check(headers.HaveFinal());
    } else if (line.starts_with("@begin")) {
      headers.BeginTransfer();
      Check(!headers.HaveFinal());
    } else if (line.starts_with("@end")) {
      const bool numbered = line.size() > 5 && line[5] >= '0' && line[5] <= '9';
      const unsigned how = numbered ? static_cast<unsigned>(line[5] - '0') : 0;
      connectStatus = line.find("407") != std::string_view::npos ? 407 : 0;
      if (!headers.HaveFinal()) {
        const Settlement settlement = headers.Settle(EndNumbered(how), connectStatus);
        Check(headers.HaveFinal() ==
              (settlement == Settlement::kAnswered || settlement == Settlement::kAnsweredBodyLost));
      }
      settled = true;
    } else {
      const bool wasFinal = headers.HaveFinal();
      const std::string finalHeaders = headers.FinalHeaders();
      const std::uint32_t server = headers.OfferedServerSchemes(), proxy = headers.OfferedProxySchemes();
      const ResponseHeaders::Event event = headers.OnHeaderLine(line);
      if (event == ResponseHeaders::Event::kServerChallenge) Check(headers.OfferedServerSchemes() != 0);
      // Lines after the final answer (a chunked answer's trailers) change
      // neither the answer nor what the next request offers.
      if (wasFinal) {
        Check(headers.HaveFinal() && headers.FinalHeaders() == finalHeaders);
        Check(headers.OfferedServerSchemes() == server && headers.OfferedProxySchemes() == proxy);
      }
    }
    Check((headers.OfferedServerSchemes() & ~kKnownSchemes) == 0);
    Check((headers.OfferedProxySchemes() & ~kKnownSchemes) == 0);
    CheckFinal(headers, connectStatus);
  }
  const std::string_view whole(reinterpret_cast<const char*>(data), size);
  const std::uint32_t status = StatusOfBlock(whole);
  Check(status <= 999);
  Check(status == 0 || whole.starts_with("HTTP/"));
  CheckLookups(whole);
  CheckContentLength(whole);
  return 0;
}
