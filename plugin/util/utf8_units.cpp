/*
 * Converts text between UTF-8 and UTF-16, one character at a time. Utf16FromUtf8 decodes the front
 * of the remaining bytes and appends the result as UTF-16 units, while Utf8FromUtf16 joins
 * surrogate pairs before encoding each code point. Both whole-text paths write U+FFFD for what
 * they cannot convert; the decoders of a single character return nothing instead and leave that
 * choice to the caller. No state is kept between calls.
 */
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

Utf8Bytes Utf8FromCodePoint(char32_t cp) {
  Utf8Bytes out;
  // Replaced before the length is chosen, so the branches below only meet values that fit in one
  // to four bytes.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.bytes[0] = static_cast<std::uint8_t>(cp);
    out.count = 1;
  } else if (cp < 0x800) {
    out.bytes[0] = static_cast<std::uint8_t>(0xC0 | (cp >> 6));
    out.bytes[1] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
    out.count = 2;
  } else if (cp < 0x10000) {
    // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
    out.bytes[0] = static_cast<std::uint8_t>(0xE0 | (cp >> 12));
    out.bytes[1] = static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F));
    out.bytes[2] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
    out.count = 3;
  } else {
    out.bytes[0] = static_cast<std::uint8_t>(0xF0 | (cp >> 18));
    out.bytes[1] = static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F));
    out.bytes[2] = static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F));
    out.bytes[3] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
    out.count = 4;
  }
  return out;
}

Utf8Bytes Utf8FromUnit(char16_t unit) { return Utf8FromCodePoint(unit); }

std::optional<char16_t> UnitFromUtf8Pair(std::uint8_t lead, std::uint8_t trail) {
  // Leads C0 and C1 could only spell values below 0x80, which must take one byte. The accepted
  // range runs from C2 80 (U+0080) to DF BF (U+07FF).
  if (lead < 0xC2 || lead > 0xDF || !IsContinuation(trail)) return std::nullopt;
  return static_cast<char16_t>(((lead & 0x1F) << 6) | (trail & 0x3F));
}

std::optional<DecodedCodePoint> DecodeUtf8Character(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  const std::uint8_t lead = bytes[0];
  int length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead < 0x80) return DecodedCodePoint{lead, 1};
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (bytes.size() < static_cast<std::size_t>(length)) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    if (!IsContinuation(bytes[i])) return std::nullopt;
    cp = (cp << 6) | (bytes[i] & 0x3F);
  }
  // The minimum rejects long spellings that the lead byte alone does not reveal: E0 80 80 decodes
  // to 0, below 0x800.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return DecodedCodePoint{cp, length};
}

void AppendCodePoint(std::u16string& text, char32_t cp) {
  if (cp < 0x10000) {
    text.push_back(static_cast<char16_t>(cp));
  } else {
    // U+1F600 leaves 0xF600, which splits into D83D and DE00.
    cp -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string text;
  // A UTF-8 character never yields more units than it has bytes, so the text does not grow past
  // this.
  text.reserve(utf8.size());
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
  while (!bytes.empty()) {
    if (auto decoded = DecodeUtf8Character(bytes)) {
      AppendCodePoint(text, decoded->codePoint);
      bytes = bytes.subspan(decoded->length);
    } else {
      text.push_back(static_cast<char16_t>(kReplacement));
      // Only one byte is skipped, so a good character right after a bad byte is still found. A
      // cut-off E2 82 gives two U+FFFD.
      bytes = bytes.subspan(1);
    }
  }
  return text;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    }
    // An unpaired surrogate arrives here unchanged and is replaced by Utf8FromCodePoint.
    Utf8Bytes bytes = Utf8FromCodePoint(cp);
    out.append(reinterpret_cast<const char*>(bytes.bytes), bytes.count);
  }
  return out;
}

}  // namespace tarnwick
