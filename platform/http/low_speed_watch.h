// Whether a transfer moves too few bytes: fewer than `bytesPerSecond` on
// average over the last `seconds` of the time it was driven. Only the time
// the caller spends waiting on the transfer counts (as with the idle
// time-outs), so a caller that is slow to read does not make the server
// look slow. Every byte counts, the header lines too, so a server that
// drips its headers is caught before any entity arrives. Pure: the caller
// says how much time passed.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace platform::http {

class LowSpeedWatch {
 public:
  // A watch that never finds a transfer too slow when either is 0.
  LowSpeedWatch(std::uint32_t bytesPerSecond, int seconds);

  // A new transfer: nothing moved, no time passed.
  void Restart();

  // `bytes` moved (received or sent).
  void Add(std::size_t bytes) { moved_ += bytes; }

  // `elapsed` more time passed while the transfer was driven. True once
  // the transfer is too slow: the average over the whole last window, which
  // needs the window to have passed once.
  bool Advance(std::chrono::milliseconds elapsed);

 private:
  // The window is looked at in this many steps: a too-slow transfer is
  // found at most a twentieth of the window late.
  static constexpr std::size_t kSteps = 20;

  std::uint64_t limitBytes_;  // per window
  std::int64_t windowMs_;
  std::int64_t stepMs_;
  std::uint64_t moved_ = 0;
  std::int64_t drivenMs_ = 0;  // since the last step
  std::size_t stepsTaken_ = 0;
  std::array<std::uint64_t, kSteps> movedAtStep_{};  // ring: `moved_` at each of the last steps
};

}  // namespace platform::http
