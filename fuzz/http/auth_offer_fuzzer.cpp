// libFuzzer target: any response header text through the reader of the
// authentication schemes it offers, and any header value through the
// comma splitter under it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/header_text.h"
#include "platform/http/http_layer.h"

using namespace platform::http;

namespace {

constexpr std::uint32_t kKnownSchemes =
    kAuthSchemeBasic | kAuthSchemeNtlm | kAuthSchemePassport | kAuthSchemeDigest | kAuthSchemeNegotiate;

void Check(bool holds) {
  if (!holds) std::abort();
}

// The pieces are `value` cut at some of its commas, in order.
void CheckSplit(std::string_view value) {
  const std::vector<std::string_view> pieces = SplitOutsideQuotes(value);
  Check(!pieces.empty());
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i != 0) joined += ',';
    joined.append(pieces[i]);
    Check(pieces[i].data() >= value.data() &&
          pieces[i].data() + pieces[i].size() <= value.data() + value.size());
  }
  Check(joined == value);
}

void CheckOffer(const AuthOffer& offer) {
  Check((offer.supported & ~kKnownSchemes) == 0);
  Check((offer.supported == 0) == (offer.first == 0));
  // The first scheme is one bit, and one of those offered.
  Check((offer.first & (offer.first - 1)) == 0);
  Check((offer.supported & offer.first) == offer.first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const AuthOffer server = ParseAuthOffer(raw, "WWW-Authenticate");
  const AuthOffer proxy = ParseAuthOffer(raw, "Proxy-Authenticate");
  CheckOffer(server);
  CheckOffer(proxy);
  CheckSplit(raw);
  // Every header's value as the reader cuts it.
  std::string_view rest = raw;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) CheckSplit(line.substr(colon + 1));
  }
  // A scheme name the reader knows is a known bit; every other name is 0.
  const std::uint32_t named = AuthSchemeFromName(raw);
  Check((named & ~kKnownSchemes) == 0 && (named & (named - 1)) == 0);
  return 0;
}
