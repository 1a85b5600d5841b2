/*
 * Finds the host's plug-in manager table, keeps its handle in a function-local static and
 * registers the command-line and open-URL handlers under the module's file name.
 */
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
      host::HostCore::FindExtensionTable(host::PluginManager::kTableName, host::PluginManager::kTableVersion);
  // Stored before the null check, so PluginManagerTable gives the result of the latest lookup,
  // even a failed one.
  PluginManagerTable() = table;
  if (table == nullptr) return;

  if (auto registerCommandLine =
          host::FetchExtensionFunction<host::PluginManager::RegisterCommandLineHandler>(table)) {
    registerCommandLine(kModuleFileName, &HostUserEntry<&OnCommandLine>::Call);
  }
  if (auto registerOpenUrl =
          host::FetchExtensionFunction<host::PluginManager::RegisterOpenUrlHandler>(table)) {
    registerOpenUrl(kModuleFileName, &HostUserEntry<&OpenUrlHandler>::Call);
  }
}

}  // namespace tarnwick
