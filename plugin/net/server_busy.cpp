#include "plugin/net/server_busy.h"

#include <cctype>
#include <limits>

#include "plugin/net/request_delegate.h"
#include "plugin/util/http_date.h"

namespace tarnwick {
namespace {

// A wait longer than this is never honoured anyway (it passes the bound).
constexpr std::int64_t kLongestWait = 24 * 3600;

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
      // Capping at each digit keeps a long number from overflowing: "999999" reaches 9999, is held
      // at 86400, and stays there. The loop still runs on, so a stray character later rejects the
      // value.
      seconds = std::min<std::int64_t>(seconds * 10 + (c - '0'), kLongestWait);
    }
    return seconds;
  }
  const std::optional<std::int64_t> when = ParseImfFixdate(text);
  if (!when) return std::nullopt;
  // A date 30 seconds ahead gives 30; one already past gives 0.
  return std::clamp<std::int64_t>(*when - now, 0, kLongestWait);
}

std::optional<std::int64_t> BusyServerRetries::NextWait(std::optional<std::int64_t> retryAfter) {
  // The count starts at 1 for the send already made, so at most four waits are granted; without
  // Retry-After they add up to 15 seconds.
  if (sends_ >= kMaxTries) return std::nullopt;
  std::int64_t wait = nextBackOff_;
  if (retryAfter) {
    // The server's wait replaces the back-off for this turn and leaves it undoubled for a later
    // answer without Retry-After.
    wait = *retryAfter;
  } else {
    nextBackOff_ *= 2;
  }
  // Waiting only to be refused at the bound helps nobody.
  if (waited_ + wait > kMaxWaitSeconds) return std::nullopt;
  // Counted only once the wait is granted. With 100 seconds waited, 20 more are allowed and 30 are
  // refused.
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
