// Dates and times of the date and time pickers, their display formats and
// the local clock they start from.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::dialogs {

// A local date and time, as the pickers hold it.
struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
  bool operator==(const DateTime&) const = default;
};

// True when the fields form a real date and time.
bool IsValidDateTime(const DateTime& value);

// Formats `value` with a picker format: d dd M MM yy yyyy for the date,
// h hh (12-hour) H HH (24-hour) m mm s ss t tt for the time; text in single
// quotes is copied, other characters are copied as they are.
std::u16string FormatDateTime(const DateTime& value, std::u16string_view format);

// The short-date format of the date picker ("M/d/yyyy") and the standard
// format of the time picker ("h:mm:ss tt").
inline constexpr std::u16string_view kShortDateFormat = u"M/d/yyyy";
inline constexpr std::u16string_view kStandardTimeFormat = u"h:mm:ss tt";

// Reads a date as typed by a user ("2013-05-17" or "5/17/2013"); the time
// fields are taken from `base`. Nothing for text that is not a valid date.
std::optional<DateTime> ParseDateText(std::string_view text, const DateTime& base);

// Reads a time ("14:30", "14:30:15", "2:30 PM"); the date fields are taken
// from `base`. Nothing for text that is not a valid time.
std::optional<DateTime> ParseTimeText(std::string_view text, const DateTime& base);

// The current local date and time (the pickers' initial value).
DateTime CurrentLocalDateTime();

// Replaces the clock of CurrentLocalDateTime; an empty function restores
// the system clock. For tests.
void SetLocalClockForTesting(std::function<DateTime()> clock);

}  // namespace platform::dialogs
