// The texts of the online browser's Modified and Size columns, from what a
// folder listing carries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick {

// Seconds since 1970 (UTC) of an HTTP date in its one current form,
// "Mon, 06 May 2024 10:11:00 GMT" (as getlastmodified comes). Nothing for
// any other text, or for a date or time that does not exist.
std::optional<std::int64_t> HttpDateSeconds(const std::u16string& text);

// The Modified column: the listing's date in local time, written as the
// module's other dates are ("05/06/2024 10:11 AM" in US English). Empty
// stays empty; a text that is no HTTP date is shown as it is.
std::u16string ModifiedColumnText(const std::u16string& httpDate);

// The Size column: the listing's length as a person reads it ("12 KB").
std::u16string SizeColumnText(const std::u16string& length);

}  // namespace tarnwick
