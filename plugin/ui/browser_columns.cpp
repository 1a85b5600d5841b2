#include "plugin/ui/browser_columns.h"

#include <array>
#include <ctime>
#include <string_view>

#include "plugin/ui/property_text.h"
#include "plugin/ui/size_text.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

constexpr std::array<std::u16string_view, 7> kDays = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"};
constexpr std::array<std::u16string_view, 12> kMonths = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                         u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

// The number of `count` digits at `at`, or -1.
int Digits(std::u16string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return -1;
    value = value * 10 + (text[i] - u'0');
  }
  return value;
}

template <std::size_t N>
int IndexOf(const std::array<std::u16string_view, N>& names, std::u16string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDaysIn[month - 1];
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
std::int64_t DaysSinceEpoch(int year, int month, int day) {
  const int y = month <= 2 ? year - 1 : year;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

}  // namespace

std::optional<std::int64_t> HttpDateSeconds(const std::u16string& text) {
  // "Mon, 06 May 2024 10:11:00 GMT": 29 units, every field at its place.
  const std::u16string_view date(text);
  if (date.size() != 29 || date.substr(3, 2) != u", " || date[7] != u' ' || date[11] != u' ' ||
      date[16] != u' ' || date[19] != u':' || date[22] != u':' || date.substr(25) != u" GMT")
    return std::nullopt;
  const int weekday = IndexOf(kDays, date.substr(0, 3));
  const int day = Digits(date, 5, 2);
  const int month = IndexOf(kMonths, date.substr(8, 3)) + 1;
  const int year = Digits(date, 12, 4);
  const int hour = Digits(date, 17, 2);
  const int minute = Digits(date, 20, 2);
  const int second = Digits(date, 23, 2);
  if (weekday < 0 || month < 1 || year < 0 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60)
    return std::nullopt;
  const std::int64_t days = DaysSinceEpoch(year, month, day);
  // 1970-01-01 was a Thursday; a wrong day name says the date is not what it seems.
  if (((days % 7 + 7 + 3) % 7) != weekday) return std::nullopt;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

std::u16string ModifiedColumnText(const std::u16string& httpDate) {
  const std::optional<std::int64_t> seconds = HttpDateSeconds(httpDate);
  if (!seconds) return httpDate;
  const std::time_t time = static_cast<std::time_t>(*seconds);
  std::tm local{};
  char text[32];
  if (localtime_r(&time, &local) == nullptr ||
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0)
    return httpDate;
  return DateDisplayText(Utf16FromUtf8(text), false);
}

std::u16string SizeColumnText(const std::u16string& length) { return ReadableSizeText(length); }

}  // namespace tarnwick
