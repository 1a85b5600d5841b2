// Character references in values of answers that are not read as XML (the
// FrontPage RPC answers write "{", "}" and "\" as "&#123;", "&#125;" and
// "&#92;", and some servers more).
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// `text` with each decimal ("&#92;") or hexadecimal ("&#x5C;") character
// reference, and each of "&amp;", "&lt;", "&gt;", "&quot;" and "&apos;",
// replaced by its character. A reference that names no character (a
// surrogate, beyond U+10FFFF), a control character (NUL, a line break, any
// C0 or C1 control, DEL), or is not closed by ";" stays as written.
std::u16string DecodeCharacterReferences(std::u16string_view text);

}  // namespace tarnwick
