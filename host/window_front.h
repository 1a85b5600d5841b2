// What the host's run asks of a windowed user interface. The console
// program has none; the window program (host/window) passes its own.
#pragma once

#include "platform/dialogs/console.h"
#include "platform/host/host_state.h"

namespace varnex {

class WindowFront {
 public:
  virtual ~WindowFront() = default;
  // Points `console` at the windows' input and installs their dialog backend.
  virtual void InstallDialogBackend(platform::dialogs::Console& console) = 0;
  // Shows the main window for `state`, once its presenters are in place.
  virtual void ShowMainWindow(platform::host::HostState& state) = 0;
};

}  // namespace varnex
