// A place that the dialog's code fills in itself (for example a browser
// host). The framework keeps only its place and visibility.
#pragma once

#include "platform/dialogs/control.h"

namespace platform::dialogs {

class CustomControl : public Control {
 public:
  using Control::Control;
};

}  // namespace platform::dialogs
