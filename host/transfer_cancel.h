// How a person cancels a transfer: a first Ctrl-C, SIGTERM or SIGHUP while
// a request waits on the network cancels it (the request layer's
// RequestCancellation); SIGTERM and SIGHUP still end the process afterwards,
// as they do at the prompt. The cancel holds until the operation is back at
// the prompt, so that it stops as a whole.
#pragma once

namespace varnex {

// Lets the console's signals cancel transfers.
void InstallTransferCancel();

// Before a prompt: ends the cancel of the operation that just returned, and
// counts the next Ctrl-C as a first one again.
void EndCancelledOperation();

}  // namespace varnex
