// The process-wide progress bar: one host progress window at a time, shown
// while a transfer or a folder listing runs.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/host_api.h"

namespace tarnwick {

class ProgressDisplay {
 public:
  // Asks the host for a progress bar owned by its main window. A bar that
  // is already open is forgotten, not closed: the new one replaces it.
  void Open();
  // The range the bar runs over. The host takes 32-bit values, so callers
  // scale larger totals down first (see CProgressCalculator).
  void SetRange(std::int32_t low, std::int32_t high);
  // Moves the bar; returns the host's answer (0 while no bar is open).
  std::int32_t SetPosition(std::int32_t value);
  void SetText(const std::u16string& text);
  // The text last set on the open bar (empty when none is open).
  const std::u16string& Text() const { return text_; }
  // Closes the bar; nothing happens while none is open.
  void Close();
  bool IsOpen() const { return bar_ != nullptr; }

 private:
  host::ProgressBarHandle bar_ = nullptr;
  std::u16string text_;
};

// The display of this process, created on first use.
ProgressDisplay& TheProgressDisplay();

}  // namespace tarnwick
