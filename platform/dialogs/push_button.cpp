/*
 * Reports a click to the dialog, and marks the button default when the dialog's default id
 * matches.
 */
#include "platform/dialogs/push_button.h"

#include "platform/dialogs/dialog.h"

namespace platform::dialogs {

std::string PushButton::UserClick() {
  Notify(ControlEventKind::kClicked);
  return {};
}

void PushButton::Describe(ControlView& view) const { view.isDefault = dialog().GetDefaultButtonId() == id(); }

}  // namespace platform::dialogs
