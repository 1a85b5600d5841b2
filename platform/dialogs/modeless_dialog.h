// Acting on a modeless dialog (a page the host shows inside its own
// window) through the installed backend, the way DoModal does for a modal
// one.
#pragma once

#include "platform/dialogs/window_message.h"

namespace platform::dialogs {

enum class ModelessOutcome {
  kLeft,        // the user left the page with `cancel`; it stays shown
  kClosed,      // a handler destroyed the window or ended the dialog
  kEndOfInput,  // no further actions will come
  kNoDialog,    // `window` is not a dialog's window
};

// Shows the dialog of `window` (created with Dialog::Create) to the backend
// and applies the user's actions to it one by one, pumping posted messages
// between them, until the user cancels (which leaves the page alone rather
// than cancelling it), the end of input, or a handler destroys the window
// or calls EndDialog.
ModelessOutcome ActOnModelessDialog(WindowId window);

}  // namespace platform::dialogs
