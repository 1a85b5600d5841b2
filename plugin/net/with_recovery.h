// Running an operation again after the user helped a failed request on.
#pragma once

#include "plugin/net/base_web_services.h"
#include "plugin/net/request_failure.h"

namespace tarnwick {

// Runs `attempt` (a callable returning bool) and returns what it returns.
// When it raises RequestFailure, the engine recovers through
// HandleRequestError (credentials entered, the certificate accepted, the
// forms sign-in completed) and the whole attempt runs again; when nothing
// helps or the user declined, the engine has said why and the result is
// false. Any other exception passes through.
template <typename Attempt>
bool WithRecovery(CBaseWebServices& engine, Attempt&& attempt) {
  for (;;) {
    try {
      return attempt();
    } catch (const RequestFailure& failure) {
      if (!engine.HandleRequestError(failure.status())) return false;
    }
  }
}

}  // namespace tarnwick
