// What a failed request says about the server's reach.
#pragma once

#include <cstdint>

#include "platform/http/http_layer.h"

namespace tarnwick {

// Whether the request never got to the server: its name (or its proxy's)
// was not resolved, the connection was refused or found no route, or no
// connection was made within the connect time-out. Everything else (an
// answer that stalled or broke off, a certificate, a refused sign-in, any
// HTTP status) means the server was there. `reason` kUnknown stands for
// the usual reason of `error`.
bool ServerCannotBeReached(std::uint32_t error, platform::http::FailureReason reason);

}  // namespace tarnwick
