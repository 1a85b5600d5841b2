// The current time and waiting, behind hooks so tests are deterministic
// and never sleep for real.
#pragma once

#include <cstdint>
#include <functional>

namespace platform::system {

// Seconds since 1970-01-01 UTC.
std::int64_t SecondsSinceEpoch();

// Replaces the clock; an empty function restores the system clock.
void SetClockForTesting(std::function<std::int64_t()> clock);

// Blocks the calling thread for `milliseconds` (nothing for 0 or less).
void SleepFor(std::int64_t milliseconds);

// Replaces the wait; an empty function restores the real one. A test's
// wait may move its own clock on.
void SetSleepForTesting(std::function<void(std::int64_t milliseconds)> sleep);

}  // namespace platform::system
