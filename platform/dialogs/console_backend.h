// The console transcript backend: dialogs, message boxes and credential
// prompts drawn as text lines on the process console (see
// dialog_transcript.h) and answered by lines read from it.
//
// A dialog is drawn in full when its run starts; after each action the
// header and the controls that changed are drawn again. Actions follow the
// grammar of dialog_action.h; "help" or "?" lists them with the dialog's
// controls. A line that is not an action, or an action a control refuses,
// is answered with "refused: REASON" on the console's error stream and the
// next line is read. A message box waits for "yes", "no", "ok" or "cancel"
// (whichever it offers; an OK-only box takes "ok" or an empty line, on a
// terminal and from a script alike); an error box counts as a failure of
// the run. The
// credential prompt takes "user NAME", "password TEXT" (or "password"
// alone to type it unechoed on a terminal), then "ok" or "cancel"; the
// password is never written to the transcript. In a web page's form
// (dialog_transcript.h), "set N" alone on a password input reads it
// unechoed on a terminal. The end of input cancels what waits (an OK-only
// box answers OK, a Yes/No box No).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/console.h"
#include "platform/dialogs/dialog_backend.h"

namespace platform::dialogs {

class ConsoleDialogBackend final : public DialogBackend {
 public:
  // Draws on and reads from `console` (not owned; must outlive this).
  explicit ConsoleDialogBackend(Console& console);

  std::optional<DialogAction> NextDialogAction(const DialogView& view) override;
  void ShowDialog(const DialogView& view) override;
  void RefuseDialogAction(const DialogView& view, std::string_view reason) override;
  void DialogEnded(const DialogView& view, std::int32_t result) override;
  std::int32_t ShowMessageBox(const MessageBoxView& box) override;
  CredentialPromptAnswer ShowCredentialPrompt(const CredentialPromptView& prompt) override;

 private:
  struct Drawn {
    std::string header;
    std::vector<std::vector<std::string>> blocks;
  };

  void Draw(const DialogView& view);

  Console& console_;
  std::map<std::uint64_t, Drawn> drawn_;  // by dialog run
};

}  // namespace platform::dialogs
