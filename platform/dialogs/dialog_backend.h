// Where dialogs, message boxes and credential prompts are drawn and
// answered. The dialog logic hands a backend plain views and gets actions
// and answers back; it never knows whether a terminal, a script or a
// window is behind it.
//
// The process has one installed backend. Until one is installed every
// dialog is cancelled, every message box declined (MessageBoxDeclined) and
// every credential prompt cancelled, so nothing ever waits on a user who
// cannot answer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/dialogs/dialog_action.h"
#include "platform/dialogs/dialog_view.h"

namespace platform::dialogs {

class DialogBackend {
 public:
  virtual ~DialogBackend() = default;

  // Shows `view` as needed (a backend redraws only what changed) and
  // waits for the user's next action on it. Nothing means there will be
  // none (end of input): the dialog is cancelled.
  virtual std::optional<DialogAction> NextDialogAction(const DialogView& view) = 0;

  // Shows `view` without waiting for an action: the dialog is waiting for
  // something else (a browser window the user works in). The base shows
  // nothing.
  virtual void ShowDialog(const DialogView& view) { (void)view; }

  // The last action was refused for `reason` (a hidden control, a row that
  // does not exist); the dialog is unchanged.
  virtual void RefuseDialogAction(const DialogView& view, std::string_view reason) = 0;

  // The modal run of `view.instance` ended with `result`.
  virtual void DialogEnded(const DialogView& view, std::int32_t result) = 0;

  // Shows a message box and returns the button chosen; it must be one the
  // box offers (MessageBoxOffers).
  virtual std::int32_t ShowMessageBox(const MessageBoxView& box) = 0;

  // Asks for a user name and password. The answer's password is the
  // caller's to wipe.
  virtual CredentialPromptAnswer ShowCredentialPrompt(const CredentialPromptView& prompt) = 0;
};

// The installed backend (a declining one until Install is called).
DialogBackend& CurrentDialogBackend();

// Installs `backend` for the process and returns the one installed
// before (null for the built-in declining one). Null restores that one.
std::unique_ptr<DialogBackend> InstallDialogBackend(std::unique_ptr<DialogBackend> backend);

// Shows a message box through the installed backend: `text` ("\r\n"
// between lines), `caption`, `style` (buttons 0 OK, 1 OK/Cancel, 3
// Yes/No/Cancel, 4 Yes/No; icons 0x10 error, 0x20 question, 0x30 warning,
// 0x40 information), owned by `owner` (may be null). Returns 1 OK,
// 2 Cancel, 6 Yes or 7 No. Posted messages are not handled meanwhile.
std::int32_t ShowMessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t style,
                            WindowId owner);

// Asks the installed backend for credentials.
CredentialPromptAnswer ShowCredentialPrompt(const CredentialPromptView& prompt);

}  // namespace platform::dialogs
