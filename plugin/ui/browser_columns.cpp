#include "plugin/ui/browser_columns.h"

#include <ctime>

#include "plugin/ui/property_text.h"
#include "plugin/ui/size_text.h"
#include "plugin/util/http_date.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {}  // namespace

std::optional<std::int64_t> HttpDateSeconds(const std::u16string& text) {
  return ParseImfFixdate(Utf8FromUtf16(text));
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
