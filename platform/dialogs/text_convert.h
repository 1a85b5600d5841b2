// UTF-8 and UTF-16 conversion for texts that cross between the dialogs
// (UTF-16, as the templates and the host keep them) and the console
// transcript (UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::dialogs {

// `text` as UTF-8. Unpaired surrogates become U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);

// `text` as UTF-16. Malformed sequences become U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);

// The code point that starts at `text[i]` (i < size), `i` moved past it.
// Nothing for a malformed sequence: `i` is then past a whole overlong or
// surrogate form, or past the first byte of a cut or stray one.
std::optional<char32_t> DecodeUtf8At(std::string_view text, std::size_t& i);

}  // namespace platform::dialogs
