// A radio button of an automatic group: a user's click ticks it and clears
// the other radio buttons of its group. A group runs from a control with
// kStyleGroupStart to the control before the next one, in template order.
// SetCheck changes this button only, as the system's does.
#pragma once

#include "platform/dialogs/control.h"

namespace platform::dialogs {

class RadioButton : public Control {
 public:
  using Control::Control;

  bool GetCheck() const { return checked_; }
  void SetCheck(bool checked) { checked_ = checked; }

  std::string UserClick() override;
  // Ticking clicks; a user cannot clear a radio button.
  std::string UserSetCheck(bool checked) override;
  void Describe(ControlView& view) const override;

 private:
  bool checked_ = false;
};

}  // namespace platform::dialogs
