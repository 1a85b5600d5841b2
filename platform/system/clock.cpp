/*
 * Reads the system clock and sleeps for real unless a hook is set, in which case the hook replaces
 * the real call entirely. Both hooks are unlocked process-wide state, so set them before other
 * threads call in.
 */
#include "platform/system/clock.h"

#include <chrono>
#include <thread>

namespace platform::system {
namespace {
// Built on first use, so it is ready even during another file's static initialisation.
std::function<std::int64_t()>& ClockOverride() {
  static std::function<std::int64_t()> clock;
  return clock;
}

std::function<void(std::int64_t)>& SleepOverride() {
  static std::function<void(std::int64_t)> sleep;
  return sleep;
}
}  // namespace

std::int64_t SecondsSinceEpoch() {
  if (ClockOverride()) return ClockOverride()();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void SetClockForTesting(std::function<std::int64_t()> clock) { ClockOverride() = std::move(clock); }

void SleepFor(std::int64_t milliseconds) {
  if (SleepOverride()) {
    SleepOverride()(milliseconds);
    return;
  }
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetSleepForTesting(std::function<void(std::int64_t milliseconds)> sleep) {
  SleepOverride() = std::move(sleep);
}

}  // namespace platform::system
