// UTF-8 <-> UTF-16 for the host's texts: labels and values arrive as
// UTF-16, the transcript and the settings names are 8-bit.
#pragma once

#include <string>
#include <string_view>

#include "platform/host/xml/utf_convert.h"

namespace platform::host {

// Ill-formed input becomes U+FFFD; nothing is refused.
inline std::string Utf8(std::u16string_view text) {
  std::string out;
  xml::AppendUtf16AsUtf8(text, out);
  return out;
}

inline std::u16string Utf16(std::string_view text) {
  std::u16string out;
  xml::AppendUtf8AsUtf16(text, out);
  return out;
}

// A NUL-terminated text from a plug-in; null reads as empty.
inline std::u16string_view WideArg(const char16_t* text) {
  return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}
inline std::string_view ByteArg(const char* text) {
  return text != nullptr ? std::string_view(text) : std::string_view();
}

}  // namespace platform::host
