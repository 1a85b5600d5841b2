// The current time, behind a hook so tests are deterministic.
#pragma once

#include <cstdint>
#include <functional>

namespace platform::system {

// Seconds since 1970-01-01 UTC.
std::int64_t SecondsSinceEpoch();

// Replaces the clock; an empty function restores the system clock.
void SetClockForTesting(std::function<std::int64_t()> clock);

}  // namespace platform::system
