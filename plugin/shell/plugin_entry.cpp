#include "plugin/shell/plugin_entry.h"

#include <algorithm>

#include "plugin/shell/host_api.h"
#include "plugin/shell/lifecycle.h"

namespace tarnwick {

int HandshakeCallback(std::uint32_t version, host::HandshakeInterface* handshake) {
  if (version != kHandshakeVersion || handshake == nullptr) return 0;
  if (handshake->GetFunctionTableManager == nullptr || handshake->GetPluginId == nullptr ||
      handshake->RegisterHandshakeDataCallback == nullptr) {
    return 0;
  }
  host::BindHost(handshake->GetFunctionTableManager(), handshake->GetPluginId(handshake));
  handshake->RegisterHandshakeDataCallback(handshake, &HandshakeDataCallback);
  return 1;
}

int HandshakeDataCallback(host::HandshakeData* data) {
  if (data == nullptr) return 0;
  data->SetExportCallback(data, &ExportTablesCallback);
  data->SetImportAndRegisterCallback(data, &ImportAndRegisterCallback);
  data->SetInitCallback(data, &InitCallback);
  data->SetUnloadCallback(data, &UnloadCallback);
  data->SetRegistrationNames(data, kRegistrationName, kRegistrationNameWide);
  return 1;
}

}  // namespace tarnwick

extern "C" int PlugInMain(std::uint32_t* version, tarnwick::HandshakeCallbackFn* callback) {
  if (version != nullptr) *version = std::min(*version, tarnwick::kHandshakeVersion);
  if (callback != nullptr) *callback = &tarnwick::HandshakeCallback;
  return 1;
}
