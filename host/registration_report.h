// A readable account of what a plug-in registered with the host.
#pragma once

#include <ostream>

#include "platform/host/host_state.h"
#include "platform/host/plugin_host.h"

namespace varnex {

void PrintRegistration(std::ostream& out, const platform::host::PluginHost& plugin,
                       const platform::host::HostState& state);

}  // namespace varnex
