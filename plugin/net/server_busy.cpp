#include "plugin/net/server_busy.h"

#include <array>
#include <cctype>
#include <limits>

#include "plugin/net/request_delegate.h"

namespace tarnwick {
namespace {

// A wait longer than this is never honoured anyway (it passes the bound).
constexpr std::int64_t kLongestWait = 24 * 3600;

std::optional<std::int64_t> ReadNumber(std::string_view text, std::size_t digits) {
  if (text.size() != digits) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

std::optional<std::int64_t> ParseImfFixdate(std::string_view text) {
  static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' ||
      text[16] != ' ' || text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT") {
    return std::nullopt;
  }
  const auto day = ReadNumber(text.substr(5, 2), 2);
  const auto year = ReadNumber(text.substr(12, 4), 4);
  const auto hour = ReadNumber(text.substr(17, 2), 2);
  const auto minute = ReadNumber(text.substr(20, 2), 2);
  const auto second = ReadNumber(text.substr(23, 2), 2);
  unsigned month = 0;
  for (unsigned i = 0; i < kMonths.size(); ++i) {
    if (text.substr(8, 3) == kMonths[i]) month = i + 1;
  }
  if (!day || !year || !hour || !minute || !second || month == 0 || *day < 1 || *day > 31 || *hour > 23 ||
      *minute > 59 || *second > 60) {
    return std::nullopt;
  }
  return DaysFromCivil(*year, month, static_cast<unsigned>(*day)) * 86400 + *hour * 3600 + *minute * 60 +
         *second;
}

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::function<void(std::int64_t)>& WaitOverride() {
  static std::function<void(std::int64_t)> wait;
  return wait;
}

}  // namespace

std::optional<std::int64_t> RetryAfterSeconds(std::string_view value, std::int64_t now) {
  const std::string_view text = Trimmed(value);
  if (text.empty()) return std::nullopt;
  if (std::isdigit(static_cast<unsigned char>(text.front()))) {
    std::int64_t seconds = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      seconds = std::min<std::int64_t>(seconds * 10 + (c - '0'), kLongestWait);
    }
    return seconds;
  }
  const std::optional<std::int64_t> when = ParseImfFixdate(text);
  if (!when) return std::nullopt;
  return std::clamp<std::int64_t>(*when - now, 0, kLongestWait);
}

std::optional<std::int64_t> BusyServerRetries::NextWait(std::optional<std::int64_t> retryAfter) {
  if (sends_ >= kMaxTries) return std::nullopt;
  std::int64_t wait = nextBackOff_;
  if (retryAfter) {
    wait = *retryAfter;
  } else {
    nextBackOff_ *= 2;
  }
  // Waiting only to be refused at the bound helps nobody.
  if (waited_ + wait > kMaxWaitSeconds) return std::nullopt;
  waited_ += wait;
  ++sends_;
  return wait;
}

void WaitForBusyServer(std::int64_t seconds, RequestDelegate& delegate) {
  if (WaitOverride()) {
    WaitOverride()(seconds);
    return;
  }
  delegate.WaitForBusyServer(seconds);
}

void SetBusyServerWaitForTesting(std::function<void(std::int64_t seconds)> wait) {
  WaitOverride() = std::move(wait);
}

}  // namespace tarnwick
