/*
 * Validates, formats and parses DateTime values for date and time text. Both parsers split the
 * text with NumbersOf, overlay the numbers on a base value and accept the result only if
 * IsValidDateTime does, so callers get a complete valid value or nullopt. The current time comes
 * from the system clock unless a replacement clock is installed.
 */
#include "platform/dialogs/date_time.h"

#include <charconv>
#include <ctime>
#include <vector>

namespace platform::dialogs {
namespace {

// A function-local static is built on first use, so it is ready even if called while other globals
// are being initialised. An empty function means the system clock.
std::function<DateTime()>& ClockHook() {
  static std::function<DateTime()> hook;
  return hook;
}

// Century years need divisibility by 400: 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table unchecked; IsValidDateTime tests the month
// before calling this.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Pads but never cuts: 7 with two digits gives "07", 2024 with two digits stays "2024".
std::u16string Number(int value, std::size_t minimumDigits) {
  std::u16string digits;
  for (char c : std::to_string(value)) digits += static_cast<char16_t>(c);
  while (digits.size() < minimumDigits) digits.insert(digits.begin(), u'0');
  return digits;
}

// The text split at any of `separators`, each part a decimal number.
std::optional<std::vector<int>> NumbersOf(std::string_view text, std::string_view separators) {
  std::vector<int> numbers;
  std::size_t start = 0;
  // The <= lets one more pass run at the very end, so "12:" yields an empty last part and is
  // rejected, as is empty text.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(start, end - start);
    int value = 0;
    auto [rest, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be consumed, which rejects "5x" and numbers too large for int. A minus
    // sign is accepted when it is not a separator, so "-5:00" gets through here and fails the
    // range check later.
    if (part.empty() || error != std::errc() || rest != part.data() + part.size()) return std::nullopt;
    numbers.push_back(value);
    start = end + 1;
  }
  return numbers;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool IsValidDateTime(const DateTime& value) {
  if (value.year < 1601 || value.year > 9999 || value.month < 1 || value.month > 12) return false;
  if (value.day < 1 || value.day > DaysInMonth(value.year, value.month)) return false;
  return value.hour >= 0 && value.hour < 24 && value.minute >= 0 && value.minute < 60 && value.second >= 0 &&
         value.second < 60;
}

// Reads the format in runs of one repeated letter, whose length selects the padding: at 9 o'clock
// "H" gives 9 and "HH" gives 09. Quoted text is copied as it stands.
std::u16string FormatDateTime(const DateTime& value, std::u16string_view format) {
  std::u16string out;
  std::size_t i = 0;
  while (i < format.size()) {
    const char16_t c = format[i];
    if (c == u'\'') {
      std::size_t end = format.find(u'\'', i + 1);
      // An unclosed quote runs to the end of the format.
      if (end == std::u16string_view::npos) end = format.size();
      out += format.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = value.hour % 12 == 0 ? 12 : value.hour % 12;
    switch (c) {
      case u'd':
        out += Number(value.day, run >= 2 ? 2 : 1);
        break;
      case u'M':
        out += Number(value.month, run >= 2 ? 2 : 1);
        break;
      case u'y':
        // Fewer than four letters give the last two digits, so 2005 becomes "05".
        out += run >= 4 ? Number(value.year, 4) : Number(value.year % 100, 2);
        break;
      case u'h':
        out += Number(hour12, run >= 2 ? 2 : 1);
        break;
      case u'H':
        out += Number(value.hour, run >= 2 ? 2 : 1);
        break;
      case u'm':
        out += Number(value.minute, run >= 2 ? 2 : 1);
        break;
      case u's':
        out += Number(value.second, run >= 2 ? 2 : 1);
        break;
      case u't':
        out += run >= 2 ? (value.hour < 12 ? u"AM" : u"PM") : (value.hour < 12 ? u"A" : u"P");
        break;
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

// Only the date fields are replaced; the time of day comes from `base`. The year must be written
// in full: "3/5/2024" is March 5, while "3/5/24" means the year 24 and fails the range check.
std::optional<DateTime> ParseDateText(std::string_view text, const DateTime& base) {
  text = Trimmed(text);
  DateTime value = base;
  if (auto iso = NumbersOf(text, "-"); iso && iso->size() == 3) {
    value.year = (*iso)[0], value.month = (*iso)[1], value.day = (*iso)[2];
  } else if (auto us = NumbersOf(text, "/"); us && us->size() == 3) {
    value.month = (*us)[0], value.day = (*us)[1], value.year = (*us)[2];
  } else {
    return std::nullopt;
  }
  if (!IsValidDateTime(value)) return std::nullopt;
  return value;
}

// Replaces the time fields and keeps the date of `base`, which must itself be valid or the final
// check fails.
std::optional<DateTime> ParseTimeText(std::string_view text, const DateTime& base) {
  text = Trimmed(text);
  int meridiem = 0;  // 0 none, 1 AM, 2 PM
  if (text.size() > 2) {
    std::string_view suffix = text.substr(text.size() - 2);
    if (suffix == "AM" || suffix == "am") meridiem = 1;
    if (suffix == "PM" || suffix == "pm") meridiem = 2;
    if (meridiem != 0) text = Trimmed(text.substr(0, text.size() - 2));
  }
  auto parts = NumbersOf(text, ":");
  if (!parts || parts->size() < 2 || parts->size() > 3) return std::nullopt;
  DateTime value = base;
  value.hour = (*parts)[0];
  value.minute = (*parts)[1];
  // Seconds left out become 0 instead of being taken from `base`.
  value.second = parts->size() == 3 ? (*parts)[2] : 0;
  if (meridiem != 0) {
    if (value.hour < 1 || value.hour > 12) return std::nullopt;
    // The remainder turns 12 into 0 before the afternoon offset: 12 AM is 0, 12 PM is 12 and 1 PM
    // is 13.
    value.hour = value.hour % 12 + (meridiem == 2 ? 12 : 0);
  }
  if (!IsValidDateTime(value)) return std::nullopt;
  return value;
}

DateTime CurrentLocalDateTime() {
  if (ClockHook()) return ClockHook()();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Passing an empty function restores the system clock.
void SetLocalClockForTesting(std::function<DateTime()> clock) { ClockHook() = std::move(clock); }

}  // namespace platform::dialogs
