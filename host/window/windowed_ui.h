// varnex with windows: the Qt application, the console's input read in
// the background (so windows stay alive while the host waits), the
// windowed dialog backend and the main window.
#pragma once

#include <memory>
#include <string>

#include "host/host_options.h"
#include "host/window_front.h"
#include "platform/dialogs/console.h"
#include "platform/host/host_state.h"

class QApplication;

namespace platform::dialogs::qt {
class QtDialogBackend;
class Screenshots;
class WindowInput;
}  // namespace platform::dialogs::qt

namespace varnex::window {

class MainWindow;
class ObservedDocumentEvents;

class WindowedUi final : public WindowFront {
 public:
  // Starts the application and reads the console's input from the script
  // of `options`, else standard input. Check ok() afterwards.
  explicit WindowedUi(const HostOptions& options);
  ~WindowedUi() override;
  WindowedUi(const WindowedUi&) = delete;
  WindowedUi& operator=(const WindowedUi&) = delete;

  // False with error() set when the script cannot be read.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Points `console` at the background input and installs the windowed
  // dialog backend.
  void InstallDialogBackend(platform::dialogs::Console& console) override;

  // Shows the main window for `state` (after its presenters are in place):
  // document events, progress and each command refresh it.
  void ShowMainWindow(platform::host::HostState& state) override;

 private:
  int argc_ = 1;
  char name_[7] = "varnex";
  char* argv_[2] = {name_, nullptr};
  std::string error_;
  std::unique_ptr<QApplication> application_;
  std::unique_ptr<platform::dialogs::qt::WindowInput> input_;
  std::unique_ptr<platform::dialogs::qt::Screenshots> screenshots_;
  platform::dialogs::qt::QtDialogBackend* backend_ = nullptr;  // installed, owned by the dialog layer
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<ObservedDocumentEvents> events_;
};

}  // namespace varnex::window
