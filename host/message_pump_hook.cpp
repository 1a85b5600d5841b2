/*
 * Pumps the dialog layer's posted messages, then runs one process-wide callback; setting a new
 * callback replaces the one before.
 */
#include "host/message_pump_hook.h"

#include "platform/dialogs/window.h"

namespace varnex {
namespace {

std::function<void()>& AfterPump() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void PumpPostedMessages() {
  platform::dialogs::PumpPostedMessages();
  if (AfterPump()) AfterPump()();
}

void SetAfterPumpHook(std::function<void()> hook) { AfterPump() = std::move(hook); }

}  // namespace varnex
