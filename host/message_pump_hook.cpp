#include "host/message_pump_hook.h"

#include "platform/dialogs/window.h"

namespace varnex {

void PumpPostedMessages() { platform::dialogs::PumpPostedMessages(); }

}  // namespace varnex
