// A server that answers "busy" (429 Too Many Requests, 503 Service
// Unavailable) is waited out and asked again, within bounds: how long to
// wait, when to give up, and how the wait is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tarnwick {

inline constexpr std::uint32_t kStatusTooManyRequests = 429;
inline constexpr std::uint32_t kStatusServiceUnavailable = 503;

inline bool IsServerBusyStatus(std::uint32_t status) {
  return status == kStatusTooManyRequests || status == kStatusServiceUnavailable;
}

// The wait a Retry-After value asks for, in whole seconds from `now`
// (seconds since 1970): a number of seconds, or an HTTP date (IMF-fixdate,
// "Sun, 06 Nov 1994 08:49:37 GMT"; a date in the past means no wait).
// Nothing when the value is neither.
std::optional<std::int64_t> RetryAfterSeconds(std::string_view value, std::int64_t now);

// The bounds of waiting out one request: at most kMaxTries sends and
// kMaxWaitSeconds of waiting in all. Without Retry-After the waits grow
// 1, 2, 4, 8 s.
class BusyServerRetries {
 public:
  static constexpr int kMaxTries = 5;
  static constexpr std::int64_t kMaxWaitSeconds = 120;

  // After a busy answer to the latest send: the wait before the next one,
  // or nothing when the request is to be given up (the tries are spent, or
  // the wait asked for would pass the total bound).
  std::optional<std::int64_t> NextWait(std::optional<std::int64_t> retryAfter);

  int sends() const { return sends_; }
  std::int64_t waitedSeconds() const { return waited_; }

 private:
  int sends_ = 1;
  std::int64_t waited_ = 0;
  std::int64_t nextBackOff_ = 1;
};

class RequestDelegate;

// Waits `seconds` for the server through `delegate` (the module's shows the
// wait on the progress line). Replaceable for tests (an empty function
// restores the delegate's wait).
void WaitForBusyServer(std::int64_t seconds, RequestDelegate& delegate);
void SetBusyServerWaitForTesting(std::function<void(std::int64_t seconds)> wait);

}  // namespace tarnwick
