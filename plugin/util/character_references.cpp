#include "plugin/util/character_references.h"

#include <cstdint>
#include <optional>

namespace tarnwick {
namespace {

constexpr std::size_t kMaxReferenceLength = 12;  // "&#x10FFFF;" and a little room

struct Named {
  std::u16string_view name;
  char16_t character;
};
constexpr Named kNamed[] = {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};

int DigitValue(char16_t c, int base) {
  int value = -1;
  if (c >= u'0' && c <= u'9') value = c - u'0';
  if (c >= u'a' && c <= u'f') value = c - u'a' + 10;
  if (c >= u'A' && c <= u'F') value = c - u'A' + 10;
  return value < base ? value : -1;
}

// The code point of a numeric reference's body ("92", "x5C").
std::optional<std::uint32_t> NumericValue(std::u16string_view body) {
  int base = 10;
  if (!body.empty() && (body[0] == u'x' || body[0] == u'X')) {
    base = 16;
    body.remove_prefix(1);
  }
  if (body.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char16_t c : body) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    if (value > 0x10FFFF) return std::nullopt;
  }
  // Nor a control character: a value read through references stays one
  // line of text.
  const bool control = value < 0x20 || (value >= 0x7F && value <= 0x9F);
  if (control || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return value;
}

void Append(std::u16string& out, std::uint32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  codePoint -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// Appends the character of the reference whose body (between "&" and ";")
// is `body`; false when it names none.
bool AppendReference(std::u16string& out, std::u16string_view body) {
  if (!body.empty() && body[0] == u'#') {
    const std::optional<std::uint32_t> value = NumericValue(body.substr(1));
    if (!value) return false;
    Append(out, *value);
    return true;
  }
  for (const Named& named : kNamed) {
    if (body == named.name) {
      out.push_back(named.character);
      return true;
    }
  }
  return false;
}

}  // namespace

std::u16string DecodeCharacterReferences(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      const std::size_t end = text.find(u';', i + 1);
      if (end != std::u16string_view::npos && end - i <= kMaxReferenceLength &&
          AppendReference(out, text.substr(i + 1, end - i - 1))) {
        i = end;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace tarnwick
