// Conversions between UTF-16 units and UTF-8 bytes used by the codecs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarnwick {

struct Utf8Bytes {
  std::uint8_t bytes[4] = {};
  int count = 0;
};

// The UTF-8 form of one UTF-16 unit. A lone surrogate gives U+FFFD's bytes.
Utf8Bytes Utf8FromUnit(char16_t unit);

// The UTF-8 form of a code point (up to U+10FFFF).
Utf8Bytes Utf8FromCodePoint(char32_t codePoint);

// The unit of a two-byte UTF-8 sequence; nothing when (lead, trail) is not a
// valid two-byte sequence.
std::optional<char16_t> UnitFromUtf8Pair(std::uint8_t lead, std::uint8_t trail);

// Decodes one complete UTF-8 character from the front of `bytes` (1 to 4
// bytes, shortest form, no surrogates). Returns the code point and how many
// bytes it used, or nothing when the front is not a valid character.
struct DecodedCodePoint {
  char32_t codePoint;
  int length;
};
std::optional<DecodedCodePoint> DecodeUtf8Character(std::span<const std::uint8_t> bytes);

// Appends `codePoint` to `text` as one unit or a surrogate pair.
void AppendCodePoint(std::u16string& text, char32_t codePoint);

// Whole-text conversions (invalid input becomes U+FFFD).
std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);

}  // namespace tarnwick
