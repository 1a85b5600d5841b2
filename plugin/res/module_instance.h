// The module's instance handle: the address of its one ModuleResources
// record (platform/system/module_resources.h), which lists every string,
// dialog template, PNG image and icon the module carries.
#pragma once

namespace tarnwick::res {

// The handle to pass to the host's language service and to
// platform::system::FindModuleResource. Never null; the record and all it
// points to live as long as the module. Built on first call.
const void* ModuleInstance();

}  // namespace tarnwick::res
