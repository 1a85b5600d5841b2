/*
 * Translates between raw text and percent escapes in UTF-16 strings, going through UTF-8 bytes.
 * The encoders walk the text unit by unit and join surrogate pairs before escaping. Both decoders
 * rest on EscapeAt, which reads one "%XY", and on EscapedCharacterAt, which joins up to four of
 * them into a character. They differ in policy: PercentDecodeForDisplay decodes listed ASCII
 * characters and multi-byte ones, while PercentDecodeOnce keeps escapes that would change a path's
 * structure.
 */
#include "plugin/util/percent_codec.h"

#include <array>
#include <optional>
#include <string_view>

#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

constexpr std::u16string_view kUnsafe = u"\"<>#{}|\\^~[]`";
constexpr std::u16string_view kReserved = u"$&+,;=?@!*()'";

bool IsAsciiAlnum(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The byte of a complete escape "%XY" at `pos`, if there is one.
std::optional<std::uint8_t> EscapeAt(const std::u16string& text, std::size_t pos) {
  // All three units must lie inside the text: in "%41" position 0 passes, as 2 < 3, but "%4" is no
  // escape.
  if (pos + 2 >= text.size() || text[pos] != u'%') return std::nullopt;
  int high = HexValue(text[pos + 1]);
  int low = HexValue(text[pos + 2]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<std::uint8_t>(high * 16 + low);
}

// The UTF-8 character of two to four bytes spelled by consecutive escapes
// at `pos`, and how many escapes it takes.
struct EscapedCharacter {
  char32_t codePoint;
  int escapes;
};
std::optional<EscapedCharacter> EscapedCharacterAt(const std::u16string& text, std::size_t pos) {
  std::array<std::uint8_t, 4> bytes{};
  std::size_t count = 0;
  // Stops at the first gap, so "%C3%A9x" collects C3 and A9 and decodes to one character taking
  // two escapes; the decoder is handed only the bytes actually filled.
  while (count < bytes.size()) {
    auto byte = EscapeAt(text, pos + 3 * count);
    if (!byte) break;
    bytes[count++] = *byte;
  }
  auto decoded = DecodeUtf8Character(std::span<const std::uint8_t>(bytes.data(), count));
  if (!decoded) return std::nullopt;
  return EscapedCharacter{decoded->codePoint, decoded->length};
}

std::optional<EscapedCharacter> MultiByteCharacterAt(const std::u16string& text, std::size_t pos) {
  auto character = EscapedCharacterAt(text, pos);
  // One-byte characters are refused here so that PercentDecodeForDisplay leaves escapes such as
  // "%41" as written.
  if (!character || character->escapes < 2) return std::nullopt;
  return character;
}

// Decoded, these would split or end a path, or cut it short.
bool KeepsItsEscape(char32_t c) { return c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F; }

std::u16string DecodeSegmentOnce(const std::u16string& segment) {
  std::u16string out;
  out.reserve(segment.size());
  for (std::size_t i = 0; i < segment.size();) {
    if (auto character = EscapedCharacterAt(segment, i)) {
      const std::size_t length = 3 * static_cast<std::size_t>(character->escapes);
      if (KeepsItsEscape(character->codePoint)) {
        out.append(segment, i, length);
      } else {
        AppendCodePoint(out, character->codePoint);
      }
      i += length;
    } else {
      out += segment[i++];
    }
  }
  // "%2E%2E" must not turn into a step up the path.
  if ((out == u"." || out == u"..") && out != segment) return segment;
  return out;
}

void AppendEscapes(std::u16string& out, const Utf8Bytes& bytes) {
  for (int i = 0; i < bytes.count; ++i) out += HexEscape(bytes.bytes[i]);
}

// `from` must not be empty, or the search would find the same position forever. Building a
// separate result keeps inserted text out of the search, so `to` may contain `from`, as it does in
// EscapeRpcValue.
void ReplaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to) {
  std::u16string result;
  result.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, start)) {
    result.append(text, start, at - start);
    result += to;
    start = at + from.size();
  }
  result.append(text, start);
  text = std::move(result);
}

}  // namespace

std::u16string HexEscape(std::uint8_t byte) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  // The high four bits pick the first digit and the low four the second: 0xC3 gives "%C3".
  return std::u16string{u'%', kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

std::u16string PercentEncode(const std::u16string& text, bool spaceAsPlus, bool encodeReserved) {
  std::u16string out;
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == 0) continue;
    if (c == u' ' && spaceAsPlus) {
      out += u'+';
    } else if (IsAsciiAlnum(c) || (!encodeReserved && kReserved.find(c) != std::u16string_view::npos)) {
      out += c;
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      // A surrogate pair is one character: four UTF-8 bytes, not two U+FFFD.
      char32_t cp = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      AppendEscapes(out, Utf8FromCodePoint(cp));
      ++i;
    } else {
      AppendEscapes(out, Utf8FromUnit(c));
    }
  }
  return out;
}

std::u16string PercentEncodePathSegment(const std::u16string& name) {
  constexpr std::u16string_view kKept = u"-._~!$&'()*+,;=@";
  std::u16string out;
  out.reserve(name.size() * 3);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (IsAsciiAlnum(c) || kKept.find(c) != std::u16string_view::npos) {
      out += c;
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
               name[i + 1] <= 0xDFFF) {
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, escaped as "%F0%9F%98%80";
      // the extra increment skips its second half. A lone surrogate falls to the branch below.
      AppendEscapes(out, Utf8FromCodePoint(0x10000 + ((c - 0xD800) << 10) + (name[i + 1] - 0xDC00)));
      ++i;
    } else {
      AppendEscapes(out, Utf8FromUnit(c));
    }
  }
  return out;
}

std::u16string PercentDecodeForDisplay(const std::u16string& input) {
  std::u16string text = input;
  // Resuming one unit after `pos` steps over the character just written, so a result is not
  // decoded twice. The percent sign is in neither list, so "%25" stays and "%2541" comes out
  // unchanged.
  for (std::size_t pos = text.find(u'%'); pos != std::u16string::npos; pos = text.find(u'%', pos + 1)) {
    auto value = EscapeAt(text, pos);
    if (!value) continue;
    const char16_t v = *value;
    if (v < 31 || v == 127 || v == u' ' || kUnsafe.find(v) != std::u16string_view::npos ||
        kReserved.find(v) != std::u16string_view::npos) {
      text.replace(pos, 3, 1, v);
    } else if (auto character = MultiByteCharacterAt(text, pos)) {
      std::u16string units;
      AppendCodePoint(units, character->codePoint);
      text.replace(pos, 3 * character->escapes, units);
    }
  }
  return text;
}

std::u16string PercentDecodeOnce(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = text.find(u'/', start);
    // Splitting at literal slashes first lets the dot check in DecodeSegmentOnce judge each
    // segment alone: in "a/%2E%2E/b" the middle one stays escaped.
    out += DecodeSegmentOnce(
        text.substr(start, slash == std::u16string::npos ? std::u16string::npos : slash - start));
    if (slash == std::u16string::npos) return out;
    out += u'/';
    start = slash + 1;
  }
}

void EscapeRpcValue(std::u16string& text) {
  // One pass per character works because the inserted backslash is not among the four: "a=b;c"
  // becomes "a\=b\;c".
  for (char16_t special : std::u16string_view(u"=[];")) {
    ReplaceAll(text, std::u16string(1, special), std::u16string{u'\\', special});
  }
}

}  // namespace tarnwick
