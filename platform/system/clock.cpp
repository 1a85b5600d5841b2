#include "platform/system/clock.h"

#include <chrono>

namespace platform::system {
namespace {
std::function<std::int64_t()>& ClockOverride() {
  static std::function<std::int64_t()> clock;
  return clock;
}
}  // namespace

std::int64_t SecondsSinceEpoch() {
  if (ClockOverride()) return ClockOverride()();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void SetClockForTesting(std::function<std::int64_t()> clock) { ClockOverride() = std::move(clock); }

}  // namespace platform::system
