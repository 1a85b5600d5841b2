// The host's plug-in manager extension table, imported at registration;
// its name, version and functions are host::PluginManager (host_operations.def).
#pragma once

#include "sdk/host_api.h"

namespace tarnwick {

inline constexpr char kModuleFileName[] = "Tarnwick.vpi";

// The imported table, kept for the life of the process; null when the host
// has none.
host::ExtensionTableHandle& PluginManagerTable();

// Imports the table and registers the two handlers with it. A missing table
// or function skips its registration.
void RegisterWithPluginManager();

}  // namespace tarnwick
