#include "platform/http/header_text.h"

#include <cctype>

#include "platform/http/http_layer.h"
#include "platform/system/ascii_case.h"

namespace platform::http {
namespace {

using platform::system::EqualsIgnoringAsciiCase;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// Calls `visit` for each header line of raw response text (status line
// skipped), stopping at the empty line.
template <typename Visit>
void ForEachHeaderLine(std::string_view raw, Visit visit) {
  // The first line is dropped unread, so raw text must begin with its status line or a header is
  // lost.
  bool statusLine = true;
  while (!raw.empty()) {
    std::size_t end = raw.find('\n');
    std::string_view line = raw.substr(0, end);
    raw = end == std::string_view::npos ? std::string_view() : raw.substr(end + 1);
    // Without this the line ending the headers would be "\r", not empty, and the walk would run on
    // into whatever follows.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (statusLine) {
      statusLine = false;
      continue;
    }
    if (line.empty()) return;
    if (!visit(line)) return;
  }
}

}  // namespace

// Splits a header value at commas outside quoted strings.
std::vector<std::string_view> SplitOutsideQuotes(std::string_view value) {
  std::vector<std::string_view> pieces;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '"') quoted = !quoted;
    // Steps over an escaped character, so that \" does not end the quoted string.
    if (c == '\\' && quoted) ++i;
    if (c == ',' && !quoted) {
      pieces.push_back(value.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last piece has no comma after it. An empty value thus yields one empty piece, and an
  // unclosed quote keeps the rest of the value in one piece.
  pieces.push_back(value.substr(start));
  return pieces;
}

bool SplitHeaderBlock(std::string_view block, std::vector<std::string>& lines) {
  std::vector<std::string> found;
  while (!block.empty()) {
    std::size_t end = block.find('\n');
    std::string_view line = block.substr(0, end);
    block = end == std::string_view::npos ? std::string_view() : block.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    found.emplace_back(line);
  }
  // Reached only once each line has passed, so a refused block leaves the caller's list as it was.
  // Accepted lines are appended, and duplicates are kept.
  for (std::string& line : found) lines.push_back(std::move(line));
  return true;
}

std::string_view HeaderName(std::string_view line) { return Trim(line.substr(0, line.find(':'))); }

bool HasHeader(const std::vector<std::string>& lines, std::string_view name) {
  for (const std::string& line : lines) {
    if (EqualsIgnoringAsciiCase(HeaderName(line), name)) return true;
  }
  return false;
}

std::optional<std::string> FindHeaderValue(std::string_view rawHeaders, std::string_view name) {
  std::optional<std::string> value;
  ForEachHeaderLine(rawHeaders, [&](std::string_view line) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !EqualsIgnoringAsciiCase(Trim(line.substr(0, colon)), name))
      return true;
    value = std::string(Trim(line.substr(colon + 1)));
    return false;
  });
  return value;
}

std::optional<std::uint64_t> ParseContentLength(std::string_view value) {
  value = Trim(value);
  if (value.empty()) return std::nullopt;
  std::uint64_t number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tests for overflow before multiplying. For 18446744073709551615 the last step has number
    // 1844674407370955161 and digit 5, which just equals the limit; with a last digit of 6 the
    // limit drops to 1844674407370955160 and the value is refused.
    if (number > (UINT64_MAX - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
  }
  return number;
}

std::uint32_t AuthSchemeFromName(std::string_view name) {
  if (EqualsIgnoringAsciiCase(name, "Basic")) return kAuthSchemeBasic;
  if (EqualsIgnoringAsciiCase(name, "NTLM")) return kAuthSchemeNtlm;
  if (EqualsIgnoringAsciiCase(name, "Passport1.4")) return kAuthSchemePassport;
  if (EqualsIgnoringAsciiCase(name, "Digest")) return kAuthSchemeDigest;
  if (EqualsIgnoringAsciiCase(name, "Negotiate")) return kAuthSchemeNegotiate;
  return 0;
}

AuthOffer ParseAuthOffer(std::string_view rawHeaders, std::string_view headerName) {
  AuthOffer offer;
  ForEachHeaderLine(rawHeaders, [&](std::string_view line) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !EqualsIgnoringAsciiCase(Trim(line.substr(0, colon)), headerName))
      return true;
    for (std::string_view piece : SplitOutsideQuotes(line.substr(colon + 1))) {
      piece = Trim(piece);
      std::size_t wordEnd = piece.find_first_of(" \t=");
      // "name=value" is a parameter of the scheme before it, not a scheme.
      if (wordEnd != std::string_view::npos && piece[wordEnd] == '=') continue;
      std::uint32_t scheme = AuthSchemeFromName(piece.substr(0, wordEnd));
      if (scheme == 0) continue;
      if (offer.supported == 0) offer.first = scheme;
      offer.supported |= scheme;
    }
    return true;
  });
  return offer;
}

std::string EscapeObjectPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr std::string_view kNeverBare = "\"#<>\\^`{|}[]";
  auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  std::string escaped;
  escaped.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    // A percent sign followed by two hex digits counts as an escape already made and stays, so %41
    // is not escaped twice, while 100% becomes 100%25.
    const bool loneEscapeSign =
        c == '%' && !(i + 2 < path.size() && isHex(path[i + 1]) && isHex(path[i + 2]));
    if (c <= 0x20 || c >= 0x7F || loneEscapeSign ||
        kNeverBare.find(static_cast<char>(c)) != std::string_view::npos) {
      escaped += '%';
      // c is unsigned, so both halves index 0 to 15. Bytes are escaped singly: the UTF-8 pair C3
      // A9 becomes %C3%A9.
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0xF];
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

}  // namespace platform::http
