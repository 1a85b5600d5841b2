/*
 * Hooks the console's signals to the request layer's cancel flag, and clears that flag again
 * before the next prompt.
 */
#include "host/transfer_cancel.h"

#include "platform/dialogs/console_signals.h"
#include "platform/http/request_cancellation.h"

namespace varnex {
namespace {

// In the signal handler: only atomics.
bool CancelRunningTransfer(int) { return platform::http::RequestCancellation::RequestIfTransferring(); }

}  // namespace

void InstallTransferCancel() { platform::dialogs::SetSignalInterceptor(CancelRunningTransfer); }

void EndCancelledOperation() {
  // With no cancel pending, the console's interrupt state is left as it is.
  if (!platform::http::RequestCancellation::Requested()) return;
  platform::http::RequestCancellation::Clear();
  platform::dialogs::SettleConsoleInterrupts();
}

}  // namespace varnex
