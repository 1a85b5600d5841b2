#include "plugin/ui/browser_columns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

// getlastmodified in the one form servers send today, and near misses of
// it that must not be taken for a date.
TEST(BrowserColumnsTest, HttpDates) {
  const std::pair<const char16_t*, std::optional<std::int64_t>> cases[] = {
      {u"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {u"Mon, 06 May 2024 10:11:00 GMT", 1714990260},
      {u"Thu, 29 Feb 2024 23:59:59 GMT", 1709251199},
      {u"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},  // the example date of the HTTP standard
      {u"Wed, 31 Dec 1969 23:59:59 GMT", -1},
      {u"Fri, 31 Dec 9999 23:59:59 GMT", 253402300799},
      {u"Tue, 06 May 2024 10:11:00 GMT", std::nullopt},  // 6 May 2024 was a Monday
      {u"Thu, 29 Feb 2023 10:00:00 GMT", std::nullopt},  // no such day
      {u"Mon, 06 May 2024 24:00:00 GMT", std::nullopt},
      {u"Mon, 06 May 2024 10:11:00 UTC", std::nullopt},
      {u"Mon, 6 May 2024 10:11:00 GMT", std::nullopt},
      {u"Mon, 06 may 2024 10:11:00 GMT", std::nullopt},
      {u"Monday, 06-May-24 10:11:00 GMT", std::nullopt},
      {u"2024-05-06T10:11:00Z", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& [text, seconds] : cases) {
    EXPECT_EQ(HttpDateSeconds(text), seconds) << Utf8FromUtf16(text);
  }
}

void Restore(const char* name, const std::string* value) {
  if (value != nullptr) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

// The columns' texts in a plain C locale, in UTC and two hours east of it.
TEST(BrowserColumnsTest, ColumnTexts) {
  const char* savedZone = std::getenv("TZ");
  const std::string zone = savedZone != nullptr ? savedZone : "";
  const char* savedLocale = std::getenv("LC_ALL");
  const std::string locale = savedLocale != nullptr ? savedLocale : "";
  ::setenv("LC_ALL", "C", 1);
  const std::pair<const char*, const char*> zones[] = {{"UTC0", "05/06/2024 10:11 AM"},
                                                       {"EET-2", "05/06/2024 12:11 PM"}};
  for (const auto& [name, shown] : zones) {
    ::setenv("TZ", name, 1);
    ::tzset();
    EXPECT_EQ(Utf8FromUtf16(ModifiedColumnText(u"Mon, 06 May 2024 10:11:00 GMT")), shown) << name;
  }
  EXPECT_EQ(ModifiedColumnText(u""), u"");
  EXPECT_EQ(ModifiedColumnText(u"yesterday"), u"yesterday");
  EXPECT_EQ(SizeColumnText(u"12288"), u"12 KB");
  EXPECT_EQ(SizeColumnText(u""), u"");
  Restore("TZ", savedZone != nullptr ? &zone : nullptr);
  Restore("LC_ALL", savedLocale != nullptr ? &locale : nullptr);
  ::tzset();
}

}  // namespace
}  // namespace tarnwick
