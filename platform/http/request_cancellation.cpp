#include "platform/http/request_cancellation.h"

#include <atomic>
#include <utility>

namespace platform::http {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<std::uint32_t>::is_always_lock_free,
              "a signal handler asks for the cancel");

std::atomic<bool> requested{false};
std::atomic<std::uint32_t> serial{0};
std::atomic<int> waits{0};

std::function<void()>& WaitHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void RequestCancellation::Request() {
  if (!requested.exchange(true)) serial.fetch_add(1);
}

bool RequestCancellation::RequestIfTransferring() {
  if (waits.load() <= 0) return false;
  Request();
  return true;
}

bool RequestCancellation::Requested() { return requested.load(); }

void RequestCancellation::Clear() { requested.store(false); }

std::uint32_t RequestCancellation::Serial() { return serial.load(); }

bool RequestCancellation::Transferring() { return waits.load() > 0; }

TransferInProgress::TransferInProgress() { waits.fetch_add(1); }

TransferInProgress::~TransferInProgress() { waits.fetch_sub(1); }

void SetTransferWaitHook(std::function<void()> hook) { WaitHook() = std::move(hook); }

void RunTransferWaitHook() {
  const std::function<void()>& hook = WaitHook();
  if (hook) hook();
}

}  // namespace platform::http
