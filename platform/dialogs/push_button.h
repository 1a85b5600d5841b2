// A push button. A click reports kClicked; the dialog turns clicks on
// OK (1) and Cancel (2) into OnOK and OnCancel.
#pragma once

#include "platform/dialogs/control.h"

namespace platform::dialogs {

class PushButton : public Control {
 public:
  using Control::Control;

  std::string UserClick() override;
  void Describe(ControlView& view) const override;
};

}  // namespace platform::dialogs
