/*
 * Connects the module to the host in steps, each handing over the callback for the next.
 * PlugInMain gives out HandshakeCallback, which checks the version and binds the host's functions
 * before it registers HandshakeDataCallback; that one sets the lifecycle callbacks and the names.
 * A result of 1 means accepted, 0 refused.
 */
#include "plugin/shell/plugin_entry.h"

#include <algorithm>

#include "plugin/shell/host_entry.h"
#include "plugin/shell/lifecycle.h"
#include "sdk/host_api.h"

namespace tarnwick {

namespace {

int AcceptHandshake(std::uint32_t version, host::HandshakeInterface* handshake) {
  if (version != kHandshakeVersion || handshake == nullptr) return 0;
  // All three are called below, so a missing one refuses the handshake before anything is bound.
  if (handshake->GetFunctionTableManager == nullptr || handshake->GetPluginId == nullptr ||
      handshake->RegisterHandshakeDataCallback == nullptr) {
    return 0;
  }
  host::BindHost(handshake->GetFunctionTableManager(), handshake->GetPluginId(handshake));
  handshake->RegisterHandshakeDataCallback(handshake, &HandshakeDataCallback);
  return 1;
}

int GiveLifecycleCallbacks(host::HandshakeData* data) {
  if (data == nullptr) return 0;
  data->SetExportCallback(data, &HostEntry<&ExportTablesCallback>::Call);
  data->SetImportAndRegisterCallback(data, &HostEntry<&ImportAndRegisterCallback>::Call);
  data->SetInitCallback(data, &HostEntry<&InitCallback>::Call);
  data->SetUnloadCallback(data, &HostEntry<&UnloadCallback>::Call);
  data->SetRegistrationNames(data, kRegistrationName, kRegistrationNameWide);
  return 1;
}

}  // namespace

int HandshakeCallback(std::uint32_t version, host::HandshakeInterface* handshake) {
  return HostEntry<&AcceptHandshake>::Call(version, handshake);
}

int HandshakeDataCallback(host::HandshakeData* data) {
  return HostEntry<&GiveLifecycleCallbacks>::Call(data);
}

}  // namespace tarnwick

extern "C" int PlugInMain(std::uint32_t* version, tarnwick::HandshakeCallbackFn* callback) {
  return tarnwick::RunHostEntry(tarnwick::HostEntryKind::kSilent, [&] {
    // A host at 0x20000 gets 0x10000 back; one at 0x8000 keeps 0x8000, a version AcceptHandshake
    // refuses.
    if (version != nullptr) *version = std::min(*version, tarnwick::kHandshakeVersion);
    if (callback != nullptr) *callback = &tarnwick::HandshakeCallback;
    return 1;
  });
}
