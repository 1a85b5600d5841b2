#include "platform/dialogs/application.h"

namespace platform::dialogs {

// No modeless window of the module translates keys yet.
bool Application::PreTranslateMessage(const WindowMessage&) { return false; }

}  // namespace platform::dialogs
