/*
 * Passes calls to the host's progress window for as long as a handle is held. Without one, moves
 * answer 0 and texts are dropped, so callers need not check that a bar was created.
 */
#include "plugin/docs/progress_display.h"

namespace tarnwick {

void ProgressDisplay::Open() {
  bar_ = host::HostProgress::Create(host::HostApp::GetMainWindow(), 0);
  text_.clear();
}

void ProgressDisplay::SetRange(std::int32_t low, std::int32_t high) {
  if (bar_ != nullptr) host::HostProgress::SetRange(bar_, low, high);
}

std::int32_t ProgressDisplay::SetPosition(std::int32_t value) {
  return bar_ != nullptr ? host::HostProgress::SetPosition(bar_, value) : 0;
}

void ProgressDisplay::SetText(const std::u16string& text) {
  if (bar_ == nullptr) return;
  text_ = text;
  host::HostProgress::SetText(bar_, text.c_str());
}

void ProgressDisplay::Close() {
  if (bar_ == nullptr) return;
  host::HostProgress::Close(bar_);
  // Clearing the handle makes a repeated Close harmless, such as a calculator's destructor running
  // after its last step closed the bar.
  bar_ = nullptr;
  text_.clear();
}

ProgressDisplay& TheProgressDisplay() {
  static ProgressDisplay display;
  return display;
}

}  // namespace tarnwick
