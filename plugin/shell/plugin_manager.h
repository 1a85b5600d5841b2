// The host's plug-in manager extension table, imported at registration.
#pragma once

#include "plugin/shell/host_api.h"

namespace tarnwick {

inline constexpr char kPluginManagerTableName[] = "VXPluginsMgr Extension HFT";
inline constexpr int kPluginManagerTableVersion = 1;
inline constexpr char kModuleFileName[] = "Tarnwick.vpi";

// Function 0: (module name, command-line handler); function 1: (module name,
// open-by-address handler).
using RegisterCommandLineHandlerFn = int (*)(const char* moduleName, host::CommandLineHandlerFn handler);
using RegisterOpenUrlHandlerFn = int (*)(const char* moduleName, host::OpenUrlHandlerFn handler);

// The imported table, kept for the life of the process; null when the host
// has none.
host::ExtensionTableHandle& PluginManagerTable();

// Imports the table and registers the two handlers with it. A missing table
// or function skips its registration.
void RegisterWithPluginManager();

}  // namespace tarnwick
