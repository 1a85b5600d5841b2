// HTTP dates in their one current form, the IMF-fixdate of Last-Modified,
// Retry-After and a listing's getlastmodified.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick {

// "Sun, 06 Nov 1994 08:49:37 GMT" as seconds since 1970 (UTC). Nothing for
// any other text, for a day or time that does not exist (no 31 Feb, no
// 24:00) or for a day name that is not the date's.
std::optional<std::int64_t> ParseImfFixdate(std::string_view text);

}  // namespace tarnwick
