// UTF-8 <-> UTF-16 conversion for the XML service: parsed trees hold UTF-8,
// the host's texts are UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::host::xml {

// Appends `utf8` to `out` as UTF-16. Each ill-formed sequence (stray or
// missing continuation bytes, overlong forms, surrogates, values above
// U+10FFFF) becomes one U+FFFD; nothing is refused.
void AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out);

// Appends `utf16` to `out` as UTF-8. An unpaired surrogate becomes U+FFFD.
void AppendUtf16AsUtf8(std::u16string_view utf16, std::string& out);

}  // namespace platform::host::xml
