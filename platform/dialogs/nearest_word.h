// The word a mistyped command or action most likely meant.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace platform::dialogs {

// The one word of `words` that `typed` starts (at least two letters), or
// else the nearest by edits (a letter added, dropped, changed or two
// swapped): one edit for words up to five letters, two for longer ones.
// Case and blanks do not count ("chekin" is one edit from "Check In").
// Nothing when no word is that near, or two different words are equally
// near; words that differ only in case or blanks count as one, the first.
std::optional<std::string_view> NearestWord(std::string_view typed, std::span<const std::string_view> words);

}  // namespace platform::dialogs
