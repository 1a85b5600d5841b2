/*
 * Flips the tick before notifying, so that a handler of kClicked already reads the new state.
 */
#include "platform/dialogs/check_box.h"

namespace platform::dialogs {

std::string CheckBox::UserClick() {
  SetCheck(!GetCheck());
  Notify(ControlEventKind::kClicked);
  return {};
}

std::string CheckBox::UserSetCheck(bool checked) {
  if (checked == GetCheck()) return {};
  return UserClick();
}

}  // namespace platform::dialogs
