#include "host/message_pump_hook.h"

namespace varnex {

void PumpPostedMessages() {}

}  // namespace varnex
