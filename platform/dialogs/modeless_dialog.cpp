/*
 * Drives an existing dialog in a loop: describe it, ask the backend for one action, apply it, then
 * pump posted messages. The dialog is touched again only after a check that its window still
 * exists.
 */
#include "platform/dialogs/modeless_dialog.h"

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_backend.h"

namespace platform::dialogs {

ModelessOutcome ActOnModelessDialog(WindowId window) {
  if (!IsWindowObject(window)) return ModelessOutcome::kNoDialog;
  auto* dialog = dynamic_cast<Dialog*>(window->handler);
  // The dialog must also name this window as its own, not merely be its handler.
  if (dialog == nullptr || dialog->window() != window) return ModelessOutcome::kNoDialog;
  DialogBackend& backend = CurrentDialogBackend();
  PumpPostedMessages();
  // A handler may destroy the page (the host closes its file page), and
  // with it the dialog object: only the window list is asked afterwards.
  const std::uint64_t serial = window->serial;
  // The serial tells this window from a later one that has come to use the same id.
  auto alive = [&] { return IsWindowObject(window) && window->serial == serial; };
  for (;;) {
    const DialogView view = dialog->Describe();
    std::optional<DialogAction> action = backend.NextDialogAction(view);
    if (!action) {
      backend.DialogEnded(view, kResultCancel);
      return ModelessOutcome::kEndOfInput;
    }
    // Caught before ApplyAction, so the dialog itself never receives the cancel.
    if (action->kind == ActionKind::kCancel) {
      backend.DialogEnded(view, kResultCancel);
      return ModelessOutcome::kLeft;
    }
    const std::string refusal = dialog->ApplyAction(*action);
    // Must come before the refusal is reported, since that describes the dialog again.
    if (!alive()) return ModelessOutcome::kClosed;
    if (!refusal.empty()) backend.RefuseDialogAction(dialog->Describe(), refusal);
    PumpPostedMessages();
    // Posted messages can destroy the window as well, hence the second check.
    if (!alive()) return ModelessOutcome::kClosed;
    if (dialog->IsEnding()) {
      backend.DialogEnded(dialog->Describe(), dialog->result());
      return ModelessOutcome::kClosed;
    }
  }
}

}  // namespace platform::dialogs
