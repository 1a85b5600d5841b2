#include "plugin/shell/plugin_manager.h"

#include "plugin/shell/app_event_handlers.h"
#include "plugin/shell/host_entry.h"

namespace tarnwick {

host::ExtensionTableHandle& PluginManagerTable() {
  static host::ExtensionTableHandle table = nullptr;
  return table;
}

void RegisterWithPluginManager() {
  host::ExtensionTableHandle table =
      host::HostCore::FindExtensionTable(kPluginManagerTableName, kPluginManagerTableVersion);
  PluginManagerTable() = table;
  if (table == nullptr) return;

  if (auto registerCommandLine =
          reinterpret_cast<RegisterCommandLineHandlerFn>(host::HostCore::GetExtensionFunction(table, 0))) {
    registerCommandLine(kModuleFileName, &HostUserEntry<&OnCommandLine>::Call);
  }
  if (auto registerOpenUrl =
          reinterpret_cast<RegisterOpenUrlHandlerFn>(host::HostCore::GetExtensionFunction(table, 1))) {
    registerOpenUrl(kModuleFileName, &HostUserEntry<&OpenUrlHandler>::Call);
  }
}

}  // namespace tarnwick
