// libFuzzer target: any Retry-After value through the reader of the wait
// it asks for, and any text through the HTTP date reader under it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "plugin/net/server_busy.h"
#include "plugin/util/http_date.h"

using namespace tarnwick;

namespace {

// The longest wait the reader gives (a day); longer asks are cut to it.
constexpr std::int64_t kLongestWait = 24 * 3600;

void Check(bool holds) {
  if (!holds) std::abort();
}

// The civil date of a day count since 1970 (proleptic Gregorian), written
// independently of the reader so the round trip checks it.
void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

std::string FixdateOf(std::int64_t seconds) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static constexpr const char* kDays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
  const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const std::int64_t inDay = seconds - days * 86400;
  std::int64_t year = 0;
  int month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04lld %02lld:%02lld:%02lld GMT", kDays[((days % 7) + 7) % 7],
                day, kMonths[month - 1], static_cast<long long>(year), static_cast<long long>(inDay / 3600),
                static_cast<long long>(inDay / 60 % 60), static_cast<long long>(inDay % 60));
  return text;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view value(reinterpret_cast<const char*>(data), size);
  // 1970, the example date of the HTTP documents, about now, 2100.
  for (const std::int64_t now :
       {std::int64_t{0}, std::int64_t{784111777}, std::int64_t{1735689600}, std::int64_t{4102444800}}) {
    const std::optional<std::int64_t> wait = RetryAfterSeconds(value, now);
    if (!wait) continue;
    Check(*wait >= 0 && *wait <= kLongestWait);
    const std::string_view text = Trimmed(value);
    if (AllDigits(text) && text.size() <= 6)
      Check(*wait == std::min<std::int64_t>(std::stoll(std::string(text)), kLongestWait));
  }
  const std::optional<std::int64_t> when = ParseImfFixdate(value);
  if (when) {
    const std::string written = FixdateOf(*when);
    Check(ParseImfFixdate(written) == when);
    // The wait until a date is the distance to it, within the bound.
    const std::optional<std::int64_t> wait = RetryAfterSeconds(written, *when - 90);
    Check(wait == 90);
  }
  return 0;
}
