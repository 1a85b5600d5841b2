// Dates and times as the user's locale writes them (LC_ALL, LC_TIME, LANG),
// from the system's locale data (ICU on this platform).
#pragma once

#include <optional>
#include <string>

namespace platform::system {

struct CivilTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
  int hour = 0;
  int minute = 0;
};

// `time` in the short date (and time) form of the user's locale, as it is
// given (no time zone is applied). Nothing where the locale is the plain
// C/POSIX one or US English, whose form the caller writes itself, or when
// the locale data cannot format it.
std::optional<std::u16string> UserLocaleDateText(const CivilTime& time, bool dateOnly);

}  // namespace platform::system
