// Percent-encoding of form values and decoding of addresses.
#pragma once

#include <cstdint>
#include <string>

namespace tarnwick {

// "%" and two upper-case hexadecimal digits.
std::u16string HexEscape(std::uint8_t byte);

// Encodes `text` for a form value or URL: "%" always; the reserved
// characters $&+,;=?@!*()' only when `encodeReserved`; the unsafe
// characters "<>#{}|\^~[]` and controls always; a space as "+" when
// `spaceAsPlus`, else as %20; ASCII letters and digits stay; everything else
// (including - . _ / :) becomes the escapes of its UTF-8 bytes. NUL
// characters are dropped.
std::u16string PercentEncode(const std::u16string& text, bool spaceAsPlus, bool encodeReserved);

// Encodes a file or folder name as one path segment of a request: ASCII
// letters, digits and "-._~!$&'()*+,;=@" stay; "/", "%", "#", "?", the space,
// controls and everything else become the escapes of their UTF-8 bytes.
// PercentDecodeOnce gives the name back.
std::u16string PercentEncodePathSegment(const std::u16string& name);

// Decodes an address for display: controls, the space, the unsafe and the
// reserved characters, and escapes that together form a UTF-8 character of
// two to four bytes. Escapes of other ASCII characters ("/", "A") stay.
std::u16string PercentDecodeForDisplay(const std::u16string& text);

// Decodes the escapes of an address or a name once, left to right; what it
// gives is never scanned again, so "%2541" becomes "%41". A run of escapes
// that spells one UTF-8 character becomes that character, except "/", "\"
// and the controls (NUL included): their escapes stay as written, since
// decoding them would change which resource a path names or cut it short.
// Escapes that spell no valid UTF-8 character (%FF, a lone %C3), a "%"
// without two hex digits, and a "/"-separated segment that would come out
// as "." or ".." also stay as written.
std::u16string PercentDecodeOnce(const std::u16string& text);

// Escapes "=", "[", "]" and ";" with a backslash, for FrontPage RPC values.
void EscapeRpcValue(std::u16string& text);

}  // namespace tarnwick
