// A sunken one-unit frame drawn as a rule. It has no behaviour of its own.
#pragma once

#include "platform/dialogs/control.h"

namespace platform::dialogs {

class Separator : public Control {
 public:
  using Control::Control;
};

}  // namespace platform::dialogs
