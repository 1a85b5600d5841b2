// Pure helpers over header text: splitting a caller's header block,
// looking headers up in a response, and reading authentication offers.
// Shared by every backend so they agree byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::http {

// Splits `block` at CRLF (a bare LF ends a line too), drops empty lines and
// keeps a last line without a line end. Returns false, with `lines`
// untouched, when a line has no colon or starts with one.
bool SplitHeaderBlock(std::string_view block, std::vector<std::string>& lines);

// The header name of `line` ("Name: value" -> "Name").
std::string_view HeaderName(std::string_view line);

// True when `lines` holds a header called `name` (case-insensitive).
bool HasHeader(const std::vector<std::string>& lines, std::string_view name);

// The value of the first header `name` in raw response header text
// (status line first), trimmed of blanks; none when absent.
std::optional<std::string> FindHeaderValue(std::string_view rawHeaders, std::string_view name);

// A decimal Content-Length value; none when empty, not a number or too
// large for 64 bits.
std::optional<std::uint64_t> ParseContentLength(std::string_view value);

// Splits a header value at the commas outside quoted strings (a backslash
// in quotes escapes the next character). The pieces are views of `value`,
// untrimmed; joined again with commas they give `value` back.
std::vector<std::string_view> SplitOutsideQuotes(std::string_view value);

struct AuthOffer {
  std::uint32_t supported = 0;  // kAuthScheme bits
  std::uint32_t first = 0;      // the first scheme offered
};

// The schemes offered by the `headerName` headers ("WWW-Authenticate" or
// "Proxy-Authenticate") of raw response header text. Unknown schemes are
// skipped; a header may offer several schemes separated by commas.
AuthOffer ParseAuthOffer(std::string_view rawHeaders, std::string_view headerName);

// The kAuthScheme bit of a scheme name ("NTLM", "negotiate"); 0 if unknown.
std::uint32_t AuthSchemeFromName(std::string_view name);

// `path` made a request target that the URL parser below takes as it is:
// bytes outside printable ASCII, blanks, the characters that may not stand
// bare ("#" would end the path; "\" is a separator to some servers) and a
// "%" that starts no escape are percent-encoded. Existing escapes, "?" and
// dot segments are kept exactly.
std::string EscapeObjectPath(std::string_view path);

}  // namespace platform::http
