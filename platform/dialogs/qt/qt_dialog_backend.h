// The windowed dialog backend: every modal dialog run is a Qt window
// (qt_dialog_window.h), message boxes are QMessageBox, the credential
// prompt a small window whose password field never shows what is typed.
//
// The transcript stays: the backend writes the same lines as the console
// backend and reads the same answers from the process console, whose
// input is a WindowInput. A person's click or keystroke in a window
// becomes the line it stands for ("click 1", "set 1011 \"text\"", "yes");
// a line from a script or a pipe is carried out on the window's widgets
// first, and what the widget then holds goes to the dialog.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/dialogs/console.h"
#include "platform/dialogs/console_backend.h"
#include "platform/dialogs/dialog_backend.h"
#include "platform/dialogs/qt/qt_dialog_window.h"
#include "platform/dialogs/qt/qt_screenshots.h"
#include "platform/dialogs/qt/qt_window_input.h"

namespace platform::dialogs::qt {

// Where pages (child dialogs such as the site entry page) are drawn in the
// host's window.
class PageHost {
 public:
  virtual ~PageHost() = default;
  // The widget pages are put in.
  virtual QWidget* PageArea() = 0;
  // A page is drawn there now, or none is.
  virtual void ShowPageArea(bool shown) = 0;
};

class QtDialogBackend final : public DialogBackend {
 public:
  // Writes the transcript on and reads answers from `console`, whose input
  // must be `input`'s stream; both are not owned and must outlive this.
  // Pictures go to `screenshots` (not owned; may write nothing).
  QtDialogBackend(Console& console, WindowInput& input, Screenshots& screenshots);
  ~QtDialogBackend() override;

  // The window dialogs and boxes without a dialog owner are put above.
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }

  // Where pages go (not owned; null: pages are windows of their own, as
  // without a host window). A page stays drawn after it is left, disabled,
  // until another page is shown or DropPages is called.
  void SetPageHost(PageHost* host) { pageHost_ = host; }
  void DropPages();
  // True while a page is taking actions (the host's commands wait).
  bool PageActive() const;

  std::optional<DialogAction> NextDialogAction(const DialogView& view) override;
  void ShowDialog(const DialogView& view) override;
  void RefuseDialogAction(const DialogView& view, std::string_view reason) override;
  void DialogEnded(const DialogView& view, std::int32_t result) override;
  std::int32_t ShowMessageBox(const MessageBoxView& box) override;
  CredentialPromptAnswer ShowCredentialPrompt(const CredentialPromptView& prompt) override;

  // The window of a dialog run while it is shown, for tests; else null.
  QtDialogWindow* WindowOf(std::uint64_t instance) const;

 private:
  QWidget* TopWindow() const;
  bool IsPage(std::uint64_t instance) const;
  // The window of `view`'s run, opened (and pictured) the first time;
  // `elsewhere` when the dialog waits on a browser window of its own.
  QtDialogWindow& Shown(const DialogView& view, bool elsewhere);
  void Settle() const;

  WindowInput& input_;
  Screenshots& screenshots_;
  ConsoleDialogBackend transcript_;
  QPointer<QWidget> mainWindow_;
  PageHost* pageHost_ = nullptr;
  std::vector<std::uint64_t> pages_;  // runs drawn as pages in the host's window
  std::map<std::uint64_t, std::unique_ptr<QtDialogWindow>> windows_;
  std::vector<std::uint64_t> stack_;  // runs shown, innermost last
};

// A dialog action as its transcript line, for a person's action in a
// window: "click 5", "set 11 \"text\"", "select 20 0 2", "key 11 enter".
std::string ActionLine(const DialogAction& action);

}  // namespace platform::dialogs::qt
