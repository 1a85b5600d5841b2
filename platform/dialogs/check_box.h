// A check box that ticks itself when clicked.
#pragma once

#include "platform/dialogs/control.h"

namespace platform::dialogs {

class CheckBox : public Control {
 public:
  using Control::Control;

  bool GetCheck() const { return checked_; }
  void SetCheck(bool checked) { checked_ = checked; }

  // Toggles and reports kClicked.
  std::string UserClick() override;
  // Clicks when the state differs; otherwise nothing happens.
  std::string UserSetCheck(bool checked) override;
  void Describe(ControlView& view) const override;

 private:
  bool checked_ = false;
};

}  // namespace platform::dialogs
