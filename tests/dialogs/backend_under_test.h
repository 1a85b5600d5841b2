// The real backends, console and windows, installed for one test with a
// script on their input, and recorded the way the scripted backend records,
// so the framework's cases run over both as a table.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/console.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_backend.h"

namespace platform::dialogs::qt {
class QtDialogBackend;
class QtDialogWindow;
class Screenshots;
class WindowInput;
}  // namespace platform::dialogs::qt

namespace dialogs_test {

enum class BackendKind { kConsole, kWindow };

std::string BackendName(BackendKind kind);

class BackendUnderTest {
 public:
  // Installs a `kind` backend whose input is `script`, one line each.
  BackendUnderTest(BackendKind kind, std::initializer_list<std::string_view> script);
  ~BackendUnderTest();
  BackendUnderTest(const BackendUnderTest&) = delete;
  BackendUnderTest& operator=(const BackendUnderTest&) = delete;

  // What the backend was shown, as the scripted backend keeps it.
  const std::vector<platform::dialogs::DialogView>& views() const;
  const std::vector<platform::dialogs::DialogView>& dialogsShown() const;
  const std::vector<std::pair<platform::dialogs::DialogView, std::int32_t>>& dialogsEnded() const;
  const std::vector<std::string>& refusals() const;
  const std::vector<platform::dialogs::MessageBoxView>& messageBoxes() const;
  std::string transcript() const { return output_.str(); }
  // The windowed backend itself (null for the console).
  platform::dialogs::qt::QtDialogBackend* windowBackend() const { return windowBackend_; }

  // Applies a script line to a dialog that is not run modally, through the
  // backend's way of acting on it: the console parses it, the windowed
  // backend carries it out on the dialog's widgets first. Empty when taken.
  std::string Act(platform::dialogs::Dialog& dialog, const std::string& line);

 private:
  class Recorder;

  BackendKind kind_;
  std::ostringstream output_;
  std::unique_ptr<std::istringstream> consoleInput_;
  platform::dialogs::Console console_;
  std::unique_ptr<platform::dialogs::qt::WindowInput> windowInput_;
  std::unique_ptr<platform::dialogs::qt::Screenshots> screenshots_;
  Recorder* recorder_ = nullptr;
  platform::dialogs::qt::QtDialogBackend* windowBackend_ = nullptr;
  std::unique_ptr<platform::dialogs::DialogBackend> previous_;
  std::map<const platform::dialogs::Dialog*, std::unique_ptr<platform::dialogs::qt::QtDialogWindow>> windows_;
};

// The backends the table runs over.
inline constexpr BackendKind kAllBackends[] = {BackendKind::kConsole, BackendKind::kWindow};

}  // namespace dialogs_test
