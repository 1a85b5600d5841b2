#include "platform/dialogs/visible_text.h"

#include <cstdint>
#include <optional>

#include "platform/dialogs/text_convert.h"

namespace platform::dialogs {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, std::uint32_t value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 0xF];
}

void AppendByteEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  AppendHex(out, byte, 2);
}

// A control character, or an unpaired surrogate, as its escape.
void AppendEscape(std::string& out, char32_t code) {
  switch (code) {
    case 0x1B:
      out += "\\e";
      return;
    case 0x07:
      out += "\\a";
      return;
    case 0x08:
      out += "\\b";
      return;
    case 0x09:
      out += "\\t";
      return;
    case 0x0A:
      out += "\\n";
      return;
    case 0x0D:
      out += "\\r";
      return;
    default:
      break;
  }
  if (code < 0x20 || code == 0x7F) {
    AppendByteEscape(out, static_cast<unsigned char>(code));
    return;
  }
  out += "\\u";
  AppendHex(out, static_cast<std::uint32_t>(code), 4);
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool KeepsLayout(char16_t unit) { return unit == u'\t' || unit == u'\n' || unit == u'\r'; }

}  // namespace

bool IsControlCharacter(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x061C || code == 0x200E ||
         code == 0x200F || (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

std::string VisibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const std::optional<char32_t> code = DecodeUtf8At(text, i);
    if (!code) {
      for (std::size_t k = start; k < i; ++k) AppendByteEscape(out, static_cast<unsigned char>(text[k]));
    } else if (IsControlCharacter(*code)) {
      AppendEscape(out, *code);
    } else {
      out.append(text.substr(start, i - start));
    }
  }
  return out;
}

std::string VisibleText(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t plain = 0;  // where the run not yet written starts
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
      continue;
    }
    if (!IsControlCharacter(unit) && !IsHighSurrogate(unit) && !IsLowSurrogate(unit)) continue;
    out += Utf8FromUtf16(text.substr(plain, i - plain));
    AppendEscape(out, unit);
    plain = i + 1;
  }
  out += Utf8FromUtf16(text.substr(plain));
  return out;
}

std::u16string TitleText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t unit : text) {
    if (!IsControlCharacter(unit)) out += unit;
  }
  return out;
}

std::u16string ShownText(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& unit : out) {
    if (IsControlCharacter(unit) && !KeepsLayout(unit)) unit = u'\uFFFD';
  }
  return out;
}

}  // namespace platform::dialogs
