// Splitting and trimming SharePoint addresses.
#pragma once

#include <cstdint>
#include <string>

namespace tarnwick {

// Cracks an http(s) URL. Each output is optional: `host` is the host name,
// `path` the URL path without the query, `port` the explicit port or the
// scheme's default, `authority` the text from the host up to the next "/"
// (or the end) with trailing ":" removed. On failure writes
// "Error <code> in WinHttpCrackUrl." to standard output and returns false.
bool CrackUrl(const std::u16string& url, std::u16string* host, std::u16string* path, std::uint16_t* port,
              std::u16string* authority);

// The address as it is requested: scheme and authority as written, then the
// path and query with every escape kept exactly as given (reserved and
// invalid ones too) and with what may not stand bare in a request target
// escaped from its UTF-8 bytes: the space, controls, non-ASCII characters,
// the characters "<>\^`{|}[] and a "%" that starts no escape. A fragment
// (from a bare "#") is dropped: it is never sent.
std::u16string RequestUrlOf(const std::u16string& address);

// The text up to and including the first "//"; empty when there is none.
std::u16string SchemePrefixOf(const std::u16string& url);

// When `url` ends in ".pdf" (any case), removes what follows its last "/".
void StripPdfFileName(std::u16string& url);
std::u16string WithoutPdfFileName(const std::u16string& url);

// The last segment after removing a .pdf file name and trailing "/"; the
// host name for "scheme://host".
std::u16string LastUrlSegment(const std::u16string& url);

// The URL cut at the first "/" after "//" (scheme and authority).
std::u16string SchemeAndAuthority(const std::u16string& url);

}  // namespace tarnwick
