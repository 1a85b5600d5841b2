// Cancelling requests from outside the request layer: the host asks (a
// signal handler, a Cancel button), the layer's waits look. Once asked, the
// running request and every later one fail with kErrorOperationCancelled
// (reason kCancelled) until the host clears the request, so an operation
// made of several requests stops as a whole. The requests look at least
// every 200 ms while they wait on the network.
#pragma once

#include <cstdint>
#include <functional>

namespace platform::http {

class RequestCancellation {
 public:
  // Asks for the cancel. Async-signal-safe.
  static void Request();

  // Asks for the cancel only while a transfer is under way
  // (TransferInProgress); true when it asked. Async-signal-safe, so that a
  // signal can mean "cancel" during a transfer and something else at other
  // times.
  static bool RequestIfTransferring();

  static bool Requested();

  // Ends the cancel: later requests run again.
  static void Clear();

  // Changes with every cancel asked for after a Clear(), so that one
  // cancel can be told apart from the next.
  static std::uint32_t Serial();

  // Whether a transfer is under way right now.
  static bool Transferring();
};

// Marks a transfer under way for RequestIfTransferring: a request's run
// from its start until its answer is complete or given up (the caller's
// work between two reads included, so that a cancel then stops the next
// read), and a wait before a request is sent again.
class TransferInProgress {
 public:
  TransferInProgress();
  ~TransferInProgress();
  TransferInProgress(const TransferInProgress&) = delete;
  TransferInProgress& operator=(const TransferInProgress&) = delete;
};

// A function run on the waiting thread, about every 100 ms, while a
// request waits on the network: a windowed host keeps its windows drawn
// and its Cancel button pressable through it. Empty: none.
void SetTransferWaitHook(std::function<void()> hook);

// Runs the hook, when one is set. Called by the waits.
void RunTransferWaitHook();

}  // namespace platform::http
