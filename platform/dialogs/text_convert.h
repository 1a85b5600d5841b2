// UTF-8 and UTF-16 conversion for texts that cross between the dialogs
// (UTF-16, as the templates and the host keep them) and the console
// transcript (UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace platform::dialogs {

// `text` as UTF-8. Unpaired surrogates become U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);

// `text` as UTF-16. Malformed sequences become U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);

}  // namespace platform::dialogs
