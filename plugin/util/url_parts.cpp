#include "plugin/util/url_parts.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/system/ascii_case.h"
#include "platform/system/url_cracker.h"
#include "plugin/util/percent_codec.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool StartsEscape(const std::u16string& text, std::size_t pos) {
  return pos + 2 < text.size() && IsHexDigit(text[pos + 1]) && IsHexDigit(text[pos + 2]);
}

bool MayStandBare(char16_t c) {
  static constexpr std::u16string_view kNeverBare = u"\"<>\\^`{|}[]";
  return c > 0x20 && c < 0x7F && kNeverBare.find(c) == std::u16string_view::npos;
}

}  // namespace

std::u16string RequestUrlOf(const std::u16string& address) {
  const std::size_t scheme = address.find(u"://");
  const std::size_t authorityStart = scheme == std::u16string::npos ? 0 : scheme + 3;
  std::size_t pathStart = address.find_first_of(u"/?#", authorityStart);
  // Without a scheme the pass below starts at 0, and without a "/", "?" or "#" it starts right
  // after "://", so the authority is then checked too.
  if (scheme == std::u16string::npos || pathStart == std::u16string::npos)
    pathStart = std::min(authorityStart, address.size());
  std::u16string out = address.substr(0, pathStart);
  for (std::size_t i = pathStart; i < address.size(); ++i) {
    const char16_t c = address[i];
    if (c == u'#') break;
    // A "%" that starts an escape is copied and its digits follow as ordinary characters. Any
    // other "%" reaches the last branch: "50%" becomes "50%25", while "%20" stays.
    if (c == u'%' ? StartsEscape(address, i) : MayStandBare(c)) {
      out += c;
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < address.size() && address[i + 1] >= 0xDC00 &&
               address[i + 1] <= 0xDFFF) {
      const Utf8Bytes bytes = Utf8FromCodePoint(0x10000 + ((c - 0xD800) << 10) + (address[i + 1] - 0xDC00));
      for (int b = 0; b < bytes.count; ++b) out += HexEscape(bytes.bytes[b]);
      ++i;
    } else {
      const Utf8Bytes bytes = Utf8FromUnit(c);
      for (int b = 0; b < bytes.count; ++b) out += HexEscape(bytes.bytes[b]);
    }
  }
  return out;
}

bool CrackUrl(const std::u16string& url, std::u16string* host, std::u16string* path, std::uint16_t* port,
              std::u16string* authority) {
  platform::system::CrackResult result = platform::system::CrackUrlParts(url);
  if (!result.url) {
    std::printf("Error %u in WinHttpCrackUrl.\n", static_cast<unsigned>(result.error));
    return false;
  }
  const platform::system::CrackedUrl& parts = *result.url;
  if (host) *host = std::u16string(parts.host);
  if (path) *path = std::u16string(parts.path);
  if (port) *port = parts.port;
  // Cut from `url` itself rather than from the parsed parts, so an explicit port stays: "h:8080/a"
  // after the scheme gives "h:8080", and "h:/a" gives "h".
  if (authority) {
    std::size_t end = url.find(u'/', parts.hostOffset);
    if (end == std::u16string::npos) end = url.size();
    std::u16string text = url.substr(parts.hostOffset, end - parts.hostOffset);
    while (!text.empty() && text.back() == u':') text.pop_back();
    *authority = std::move(text);
  }
  return true;
}

std::u16string SchemePrefixOf(const std::u16string& url) {
  std::size_t slashes = url.find(u"//");
  if (slashes == std::u16string::npos) return {};
  return url.substr(0, slashes + 2);
}

void StripPdfFileName(std::u16string& url) {
  if (!platform::system::EndsWithIgnoringAsciiCase(url, u".pdf")) return;
  std::size_t slash = url.rfind(u'/');
  if (slash != std::u16string::npos) url.erase(slash + 1);
}

std::u16string WithoutPdfFileName(const std::u16string& url) {
  std::u16string copy = url;
  StripPdfFileName(copy);
  return copy;
}

std::u16string LastUrlSegment(const std::u16string& url) {
  // For "//h/b.pdf" the file name goes, then the trailing slash, and the last slash left is that
  // of "//", giving "h".
  std::u16string text = WithoutPdfFileName(url);
  while (!text.empty() && text.back() == u'/') text.pop_back();
  std::size_t slash = text.rfind(u'/');
  return slash == std::u16string::npos ? text : text.substr(slash + 1);
}

std::u16string SchemeAndAuthority(const std::u16string& url) {
  std::size_t slashes = url.find(u"//");
  std::size_t from = slashes == std::u16string::npos ? 0 : slashes + 2;
  // The search starts past the scheme's own slashes, which would otherwise end the cut too early.
  std::size_t cut = url.find(u'/', from);
  return cut == std::u16string::npos ? url : url.substr(0, cut);
}

}  // namespace tarnwick
