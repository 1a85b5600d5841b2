// The records the host exchanges with a plug-in are the module's own
// (sdk/host_records.h), named here in the host's namespace; this
// header adds the host's view of a registered handler record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/host_records.h"

namespace platform::host {

using tarnwick::host::FrameCompletionRecord;
using tarnwick::host::HandshakeCallbackFn;
using tarnwick::host::HandshakeData;
using tarnwick::host::HandshakeDataCallbackFn;
using tarnwick::host::HandshakeInterface;
using tarnwick::host::LifecycleCallbackFn;
using tarnwick::host::PlugInMainFn;
using tarnwick::host::Slot;
using tarnwick::host::SlotIndex;
using FunctionTableManager = tarnwick::host::HostFunctionTableManager;
// Byte offsets of the handlers in each record.
namespace doc_event = tarnwick::host::doc_event;
namespace message_filter = tarnwick::host::message_filter;
namespace app_event = tarnwick::host::app_event;

// A handler record as registered by a plug-in: slots[0] is its documented
// byte size, slots[1] the client data, then function slots.
struct HandlerRecordView {
  const Slot* slots = nullptr;

  bool IsValid(std::size_t documentedSize) const { return slots != nullptr && slots[0] == documentedSize; }
  void* ClientData() const { return reinterpret_cast<void*>(slots[1]); }
  template <typename Function>
  Function* Handler(std::size_t byteOffset) const {
    return reinterpret_cast<Function*>(slots[SlotIndex(byteOffset)]);
  }
};

inline constexpr std::size_t kDocEventRecordSize = tarnwick::host::DocEventRecord::kDocumentedSize;
inline constexpr std::size_t kMessageFilterRecordSize = tarnwick::host::MessageFilterRecord::kDocumentedSize;
inline constexpr std::size_t kAppEventRecordSize = tarnwick::host::AppEventRecord::kDocumentedSize;

}  // namespace platform::host
