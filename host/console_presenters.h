// How varnex shows the host's message boxes (through the dialog layer), progress bars, busy cursor,
// popped-up menus and its own notices on the process console. On a
// terminal the progress bar is redrawn in place and the busy cursor is a
// spinner; otherwise each progress bar writes a line at every 10 % and the
// busy cursor shows nothing. A bar names the file it is for when the host
// knows it (the document being saved, or the plug-in's download frame).
// Before every read of the console the spinner stops and a bar drawn in
// place ends its line, so neither draws over a prompt or typed text; the
// console ends that line before any other line too, a box's included.
#pragma once

#include <memory>

#include "platform/dialogs/console.h"
#include "platform/host/host_state.h"

namespace varnex {

class ConsolePresenters {
 public:
  // `terminal`: the transcript goes to a terminal.
  ConsolePresenters(platform::dialogs::Console& console, bool terminal);
  ~ConsolePresenters();
  ConsolePresenters(const ConsolePresenters&) = delete;
  ConsolePresenters& operator=(const ConsolePresenters&) = delete;

  // Installs the presenters in `state`; they stay until this object goes,
  // which removes them again.
  void Install(platform::host::HostState& state);

 private:
  class Spinner;
  struct ProgressLines;

  void ShowProgress(const platform::host::HostState& state, const platform::host::ProgressBar& bar,
                    platform::host::ProgressChange change);
  void EndProgressLine();

  platform::dialogs::Console& console_;
  bool terminal_;
  platform::host::HostState* state_ = nullptr;
  std::unique_ptr<Spinner> spinner_;
  std::unique_ptr<ProgressLines> progress_;
};

// The percentage steps of 10 a bar has reached: 0 to 10.
int ProgressTenths(const platform::host::ProgressBar& bar);

}  // namespace varnex
