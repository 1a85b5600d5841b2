// Records exchanged with the host at start-up, at registration and by
// HostStream.Create; the one definition of each, which the host uses too.
//
// The host defines these records as 32-bit layouts of 4-byte slots at fixed
// byte offsets. This platform is 64-bit: every record keeps its slot order
// with one pointer-sized slot per 4-byte slot (slot index = byte offset / 4)
// and keeps the documented byte size in its size field, which is how the
// host recognises a record. Slots are only ever appended.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnwick::host {

using Slot = std::uintptr_t;

// Byte offset of a 32-bit slot -> index of our pointer-sized slot.
constexpr std::size_t SlotIndex(std::size_t byteOffset) { return byteOffset / 4; }

// What GetFunction() of the handshake interface's slot 3 returns.
struct HostFunctionTableManager {
  Slot size;  // sizeof(HostFunctionTableManager)
  void* (*GetFunction)(std::uint32_t category, std::uint32_t entry, std::uint32_t pluginId);
};

struct HandshakeData;
struct HandshakeInterface;

using HandshakeDataCallbackFn = int (*)(HandshakeData* data);
using LifecycleCallbackFn = int (*)();
using HandshakeCallbackFn = int (*)(std::uint32_t version, HandshakeInterface* handshake);
// The module's only export, PlugInMain.
using PlugInMainFn = int (*)(std::uint32_t* version, HandshakeCallbackFn* callback);

// Given to the plug-in's handshake callback. Slots 0 and 1 are the host's.
struct HandshakeInterface {
  Slot size;
  Slot hostData;
  int (*RegisterHandshakeDataCallback)(HandshakeInterface* self, HandshakeDataCallbackFn callback);
  HostFunctionTableManager* (*GetFunctionTableManager)();
  std::uint32_t (*GetPluginId)(HandshakeInterface* self);
};

// Filled by the plug-in through its own functions (byte offsets 16..32).
struct HandshakeData {
  Slot size;
  Slot hostData[3];
  void (*SetExportCallback)(HandshakeData* self, LifecycleCallbackFn callback);
  void (*SetImportAndRegisterCallback)(HandshakeData* self, LifecycleCallbackFn callback);
  void (*SetInitCallback)(HandshakeData* self, LifecycleCallbackFn callback);
  void (*SetUnloadCallback)(HandshakeData* self, LifecycleCallbackFn callback);
  void (*SetRegistrationNames)(HandshakeData* self, const char* name, const char16_t* wideName);
};
static_assert(offsetof(HandshakeData, SetExportCallback) / sizeof(Slot) == SlotIndex(16));
static_assert(offsetof(HandshakeData, SetRegistrationNames) / sizeof(Slot) == SlotIndex(32));

// A handler record: size, client data, then function slots; unused slots 0.
template <std::size_t DocumentedSize>
struct HandlerRecord {
  static constexpr std::size_t kDocumentedSize = DocumentedSize;
  static constexpr std::size_t kSlotCount = DocumentedSize / 4;
  Slot slots[kSlotCount] = {};

  HandlerRecord() { slots[0] = DocumentedSize; }
  void SetClientData(void* data) { slots[1] = reinterpret_cast<Slot>(data); }
  void* ClientData() const { return reinterpret_cast<void*>(slots[1]); }
  template <typename Function>
  void SetHandler(std::size_t byteOffset, Function* function) {
    slots[SlotIndex(byteOffset)] = reinterpret_cast<Slot>(function);
  }
  template <typename Function>
  Function* Handler(std::size_t byteOffset) const {
    return reinterpret_cast<Function*>(slots[SlotIndex(byteOffset)]);
  }
};

using DocEventRecord = HandlerRecord<164>;
using MessageFilterRecord = HandlerRecord<12>;
using AppEventRecord = HandlerRecord<72>;

// Byte offsets of the handlers the plug-in fills.
namespace doc_event {
inline constexpr std::size_t kDocumentOpened = 12;
inline constexpr std::size_t kDocumentSaved = 28;
inline constexpr std::size_t kBeforeClose = 32;
inline constexpr std::size_t kFileClosed = 132;
inline constexpr std::size_t kBeforeSave = 136;
inline constexpr std::size_t kWillReload = 144;
}  // namespace doc_event
namespace message_filter {
inline constexpr std::size_t kFilterMessage = 8;
}
namespace app_event {
inline constexpr std::size_t kLanguageChanged = 8;
inline constexpr std::size_t kCommandLine = 44;
inline constexpr std::size_t kRecentFilesChanged = 56;
}  // namespace app_event

// HostDoc.SetUploadOutcome: how a save's upload ended.
namespace upload_outcome {
inline constexpr std::int32_t kNone = 0;         // no save of it told yet (forgets an earlier one)
inline constexpr std::int32_t kReached = 1;      // the file reached the server
inline constexpr std::int32_t kNotReached = 2;   // an upload failed, was refused or cut short
inline constexpr std::int32_t kNothingSent = 3;  // the save was stopped or declined before any upload
}  // namespace upload_outcome

// The 20-byte record given by value to HostStream.Create.
struct HostStreamCallbacks {
  Slot size;  // 20
  void* clientData;
  int (*Read)(void* clientData, void* destination, std::size_t offset, std::size_t count);
  std::size_t (*Length)(void* clientData);
  void (*Release)(void* clientData);
};

// Given with HostApp.CreateDocumentFrame: the host calls `complete` with
// `owner` when the frame is closed. 12 bytes in the host's layout.
using FrameCompletionFn = int (*)(void* owner, std::intptr_t unused);
struct FrameCompletionRecord {
  static constexpr Slot kDocumentedSize = 12;
  Slot size = kDocumentedSize;
  void* owner = nullptr;
  FrameCompletionFn complete = nullptr;
};
static_assert(offsetof(FrameCompletionRecord, owner) / sizeof(Slot) == SlotIndex(4));
static_assert(offsetof(FrameCompletionRecord, complete) / sizeof(Slot) == SlotIndex(8));
static_assert(sizeof(FrameCompletionRecord) / sizeof(Slot) ==
              SlotIndex(FrameCompletionRecord::kDocumentedSize));

}  // namespace tarnwick::host
