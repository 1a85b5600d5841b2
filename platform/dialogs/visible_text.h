// Texts from a server reach the terminal and the windows. The characters
// that act on a terminal (C0 controls, DEL, C1 controls) or reorder what is
// shown (the bidirectional controls) are made visible where the console
// writes them and taken out where a window shows them, so that a file name
// can neither retitle the terminal nor pass itself off as another name.
#pragma once

#include <string>
#include <string_view>

namespace platform::dialogs {

// True for U+0000-U+001F, U+007F, U+0080-U+009F, U+061C, U+200E, U+200F,
// U+202A-U+202E and U+2066-U+2069.
bool IsControlCharacter(char32_t code);

// `text` (UTF-8) as the console writes it: ESC, BEL, BS, TAB, LF and CR as
// \e \a \b \t \n \r, other C0 controls and DEL as \xHH, the C1 and the
// bidirectional controls as \uXXXX, each byte of a malformed sequence as
// \xHH. Everything else, backslashes too, is kept as it is.
std::string VisibleText(std::string_view text);

// `text` (UTF-16) as UTF-8, escaped as above; an unpaired surrogate is
// written \uD800.
std::string VisibleText(std::u16string_view text);

// `text` without those characters: a window title, where an escape would
// only look odd.
std::u16string TitleText(std::u16string_view text);

// `text` with each of them but TAB, LF and CR (a multi-line label's layout)
// replaced by U+FFFD: a text inside a window. Replaced, not dropped, so
// that "Rep<BEL>ort" is not shown as a plain "Report".
std::u16string ShownText(std::u16string_view text);

}  // namespace platform::dialogs
