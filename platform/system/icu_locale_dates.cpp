// Short dates and times of the user's locale from ICU.
#include <unicode/ucal.h>
#include <unicode/udat.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/system/locale_dates.h"

namespace platform::system {
namespace {

// The locale the user set for dates: "de_DE.UTF-8" -> "de_DE"; empty for
// none, C and POSIX.
std::string UserDateLocale() {
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string locale(value, std::strcspn(value, ".@"));
    if (locale == "C" || locale == "POSIX") return {};
    return locale;
  }
  return {};
}

struct DateFormatCloser {
  UDateFormat* format;
  ~DateFormatCloser() {
    if (format != nullptr) udat_close(format);
  }
};

}  // namespace

std::optional<std::u16string> UserLocaleDateText(const CivilTime& time, bool dateOnly) {
  const std::string locale = UserDateLocale();
  if (locale.empty() || locale == "en_US") return std::nullopt;
  static const UChar kUtc[] = {u'U', u'T', u'C', 0};
  UErrorCode status = U_ZERO_ERROR;
  DateFormatCloser format{udat_open(dateOnly ? UDAT_NONE : UDAT_SHORT, UDAT_SHORT, locale.c_str(), kUtc, -1,
                                    nullptr, 0, &status)};
  if (U_FAILURE(status) || format.format == nullptr) return std::nullopt;
  // The time is formatted as given: a calendar in UTC of the same fields.
  UCalendar* calendar = ucal_open(kUtc, -1, locale.c_str(), UCAL_GREGORIAN, &status);
  if (U_FAILURE(status) || calendar == nullptr) return std::nullopt;
  ucal_clear(calendar);
  ucal_setDateTime(calendar, time.year, time.month - 1, time.day, time.hour, time.minute, 0, &status);
  const UDate moment = ucal_getMillis(calendar, &status);
  ucal_close(calendar);
  if (U_FAILURE(status)) return std::nullopt;
  std::array<UChar, 128> text{};
  const int32_t length = udat_format(format.format, moment, text.data(), text.size(), nullptr, &status);
  if (U_FAILURE(status) || length <= 0 || length >= static_cast<int32_t>(text.size())) return std::nullopt;
  return std::u16string(text.data(), text.data() + length);
}

}  // namespace platform::system
