// Short dates and times of the user's locale from ICU.

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/system/icu_library.h"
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

// The formatter and calendar of one locale and form, kept for the next
// date: opening them costs far more than a date (a folder of thousands of
// rows writes thousands of dates). One per thread; reopened when the locale
// or the form changes. ICU is loaded with the first.
class LocaleFormatter {
 public:
  ~LocaleFormatter() { Close(); }

  std::optional<std::u16string> Format(const std::string& locale, bool dateOnly, const CivilTime& time) {
    if (!Open(locale, dateOnly)) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The time is formatted as given: a calendar in UTC of the same fields.
    icu_->clearCalendar(calendar_);
    icu_->setCalendarDateTime(calendar_, time.year, time.month - 1, time.day, time.hour, time.minute, 0,
                              &status);
    const UDate moment = icu_->calendarMillis(calendar_, &status);
    if (U_FAILURE(status)) return std::nullopt;
    std::array<UChar, 128> text{};
    const int32_t length = icu_->formatDate(format_, moment, text.data(), text.size(), nullptr, &status);
    if (U_FAILURE(status) || length <= 0 || length >= static_cast<int32_t>(text.size())) return std::nullopt;
    return std::u16string(text.data(), text.data() + length);
  }

 private:
  bool Open(const std::string& locale, bool dateOnly) {
    if (icu_ == nullptr) return false;
    if (format_ != nullptr && locale == locale_ && dateOnly == dateOnly_) return true;
    Close();
    static const UChar kUtc[] = {u'U', u'T', u'C', 0};
    UErrorCode status = U_ZERO_ERROR;
    format_ = icu_->openDateFormat(dateOnly ? UDAT_NONE : UDAT_SHORT, UDAT_SHORT, locale.c_str(), kUtc, -1,
                                   nullptr, 0, &status);
    if (U_SUCCESS(status) && format_ != nullptr)
      calendar_ = icu_->openCalendar(kUtc, -1, locale.c_str(), UCAL_GREGORIAN, &status);
    if (U_FAILURE(status) || format_ == nullptr || calendar_ == nullptr) {
      Close();
      return false;
    }
    locale_ = locale;
    dateOnly_ = dateOnly;
    return true;
  }

  void Close() {
    if (format_ != nullptr) icu_->closeDateFormat(format_);
    if (calendar_ != nullptr) icu_->closeCalendar(calendar_);
    format_ = nullptr;
    calendar_ = nullptr;
  }

  const icu::Functions* icu_ = icu::Library();
  std::string locale_;
  bool dateOnly_ = false;
  UDateFormat* format_ = nullptr;
  UCalendar* calendar_ = nullptr;
};

}  // namespace

std::optional<std::u16string> UserLocaleDateText(const CivilTime& time, bool dateOnly) {
  const std::string locale = UserDateLocale();
  if (locale.empty() || locale == "en_US") return std::nullopt;
  thread_local LocaleFormatter formatter;
  return formatter.Format(locale, dateOnly, time);
}

}  // namespace platform::system
