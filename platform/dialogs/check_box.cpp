#include "platform/dialogs/check_box.h"

namespace platform::dialogs {

std::string CheckBox::UserClick() {
  checked_ = !checked_;
  Notify(ControlEventKind::kClicked);
  return {};
}

std::string CheckBox::UserSetCheck(bool checked) {
  if (checked == checked_) return {};
  return UserClick();
}

void CheckBox::Describe(ControlView& view) const { view.checked = checked_; }

}  // namespace platform::dialogs
