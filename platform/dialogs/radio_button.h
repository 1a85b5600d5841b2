// A radio button of an automatic group: a user's click ticks it and clears
// the other radio buttons of its group. A group runs from a control with
// kStyleGroupStart to the control before the next one, in template order.
// SetCheck changes this button only, as the system's does.
#pragma once

#include "platform/dialogs/checkable_control.h"

namespace platform::dialogs {

class RadioButton : public CheckableControl {
 public:
  using CheckableControl::CheckableControl;

  std::string UserClick() override;
  // Ticking clicks; a user cannot clear a radio button.
  std::string UserSetCheck(bool checked) override;
};

}  // namespace platform::dialogs
