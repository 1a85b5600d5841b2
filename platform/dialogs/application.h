// The framework's application object of a module: what the host's message
// filter reaches through the module.
#pragma once

#include "platform/dialogs/window_message.h"

namespace platform::dialogs {

class Application {
 public:
  virtual ~Application() = default;

  // Gives the module's dialogs a chance to translate `message` (keyboard
  // navigation, accelerators) before the host dispatches it. True when the
  // message was translated and must not be dispatched again.
  virtual bool PreTranslateMessage(const WindowMessage& message);
};

}  // namespace platform::dialogs
