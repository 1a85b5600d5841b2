// A check box that ticks itself when clicked.
#pragma once

#include "platform/dialogs/checkable_control.h"

namespace platform::dialogs {

class CheckBox : public CheckableControl {
 public:
  using CheckableControl::CheckableControl;

  // Toggles and reports kClicked.
  std::string UserClick() override;
  // Clicks when the state differs; otherwise nothing happens.
  std::string UserSetCheck(bool checked) override;
};

}  // namespace platform::dialogs
