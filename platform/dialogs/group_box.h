// A framed group caption. It has no behaviour of its own.
#pragma once

#include "platform/dialogs/control.h"

namespace platform::dialogs {

class GroupBox : public Control {
 public:
  using Control::Control;
};

}  // namespace platform::dialogs
