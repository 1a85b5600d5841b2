#include "platform/http/low_speed_watch.h"

#include <algorithm>

namespace platform::http {

LowSpeedWatch::LowSpeedWatch(std::uint32_t bytesPerSecond, int seconds) {
  const std::int64_t windowMs = seconds > 0 ? std::int64_t{seconds} * 1000 : 0;
  stepMs_ = std::max<std::int64_t>(1, windowMs / static_cast<std::int64_t>(kSteps));
  windowMs_ = bytesPerSecond > 0 && windowMs > 0 ? stepMs_ * static_cast<std::int64_t>(kSteps) : 0;
  limitBytes_ = static_cast<std::uint64_t>(bytesPerSecond) * static_cast<std::uint64_t>(windowMs_) / 1000;
}

void LowSpeedWatch::Restart() {
  moved_ = 0;
  drivenMs_ = 0;
  stepsTaken_ = 0;
  movedAtStep_.fill(0);
}

bool LowSpeedWatch::Advance(std::chrono::milliseconds elapsed) {
  if (windowMs_ == 0) return false;
  drivenMs_ += std::max<std::int64_t>(0, elapsed.count());
  // Past a whole window every further step would record the same count.
  for (std::size_t i = 0; drivenMs_ >= stepMs_ && i <= kSteps; ++i) {
    drivenMs_ -= stepMs_;
    ++stepsTaken_;
    std::uint64_t& slot = movedAtStep_[stepsTaken_ % kSteps];
    // The slot holds the count of one window ago (0 at the start).
    const bool windowPassed = stepsTaken_ >= kSteps;
    const bool slow = windowPassed && moved_ - slot < limitBytes_;
    slot = moved_;
    if (slow) return true;
  }
  drivenMs_ %= stepMs_;
  return false;
}

}  // namespace platform::http
