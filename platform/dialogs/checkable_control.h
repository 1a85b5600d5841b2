// What check boxes and radio buttons share: a tick, shown in the view.
#pragma once

#include "platform/dialogs/control.h"

namespace platform::dialogs {

class CheckableControl : public Control {
 public:
  using Control::Control;

  bool GetCheck() const { return checked_; }
  // Changes this control only and raises no event.
  void SetCheck(bool checked) { checked_ = checked; }

  void Describe(ControlView& view) const override { view.checked = checked_; }

 private:
  bool checked_ = false;
};

}  // namespace platform::dialogs
