// The host's view of the records it exchanges with a plug-in.
//
// The records are defined as 32-bit layouts of 4-byte slots at byte
// offsets. On this 64-bit platform each 4-byte slot is one pointer-sized
// slot (slot index = byte offset / 4); the size field keeps the documented
// byte size, which is how a record is recognised.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::host {

using Slot = std::uintptr_t;

constexpr std::size_t SlotIndex(std::size_t byteOffset) { return byteOffset / 4; }

struct FunctionTableManager {
  Slot size;
  void* (*GetFunction)(std::uint32_t category, std::uint32_t entry, std::uint32_t pluginId);
};

struct HandshakeData;
struct HandshakeInterface;

using HandshakeDataCallbackFn = int (*)(HandshakeData* data);
using LifecycleCallbackFn = int (*)();
using HandshakeCallbackFn = int (*)(std::uint32_t version, HandshakeInterface* handshake);
using PlugInMainFn = int (*)(std::uint32_t* version, HandshakeCallbackFn* callback);

struct HandshakeInterface {
  Slot size;
  Slot hostData;  // the PluginHost running the handshake
  int (*RegisterHandshakeDataCallback)(HandshakeInterface* self, HandshakeDataCallbackFn callback);
  FunctionTableManager* (*GetFunctionTableManager)();
  std::uint32_t (*GetPluginId)(HandshakeInterface* self);
};

struct HandshakeData {
  Slot size;
  Slot hostData[3];  // [0]: the PluginHost
  void (*SetExportCallback)(HandshakeData* self, LifecycleCallbackFn callback);
  void (*SetImportAndRegisterCallback)(HandshakeData* self, LifecycleCallbackFn callback);
  void (*SetInitCallback)(HandshakeData* self, LifecycleCallbackFn callback);
  void (*SetUnloadCallback)(HandshakeData* self, LifecycleCallbackFn callback);
  void (*SetRegistrationNames)(HandshakeData* self, const char* name, const char16_t* wideName);
};
static_assert(offsetof(HandshakeData, SetExportCallback) / sizeof(Slot) == SlotIndex(16));
static_assert(offsetof(HandshakeData, SetRegistrationNames) / sizeof(Slot) == SlotIndex(32));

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

inline constexpr std::size_t kDocEventRecordSize = 164;
inline constexpr std::size_t kMessageFilterRecordSize = 12;
inline constexpr std::size_t kAppEventRecordSize = 72;

}  // namespace platform::host
