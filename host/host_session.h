// One run of varnex: the host's state and tables, the settings store, the
// loaded plug-in and the console the user talks through.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/host_options.h"
#include "platform/dialogs/console.h"
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/plugin_host.h"

namespace varnex {

class HostSession {
 public:
  HostSession(platform::host::HostState& state, platform::dialogs::Console& console);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Sets the edition, the interface and the command line, opens the
  // settings store (a failure is reported and the host goes on without
  // one), registers every host table. No plug-in yet.
  void Configure(const HostOptions& options);

  // Loads `<pluginsDir>/Tarnwick.vpi`, starts it, hands it the command
  // line, then opens the local files the command line named as `open`
  // opens them (a file that will not open is reported as `open` reports
  // it). False with `error` set when the module cannot be loaded or
  // refuses to start.
  bool LoadPlugin(const std::string& pluginsDir, std::string& error);

  // Ends the run: hides the file pages' windows, unloads the plug-in, gives
  // the ribbon's client data back to its release functions, drops the open
  // documents without raising events. The settings store stays open: the
  // plug-in writes its site list when its objects are destroyed at process
  // exit. Later calls do nothing.
  void Quit();

  platform::host::HostState& state() { return state_; }
  platform::dialogs::Console& console() { return console_; }
  platform::host::HostFunctionTables& tables() { return tables_; }
  platform::host::PluginHost* plugin() { return plugin_.get(); }
  bool ribbonShown() const { return state_.usesRibbon; }

 private:
  void CallCommandLineHandler();

  platform::host::HostState& state_;
  platform::dialogs::Console& console_;
  platform::host::HostFunctionTables& tables_ = platform::host::ProcessHostFunctionTables();
  std::unique_ptr<platform::host::PluginHost> plugin_;
  std::vector<std::string> files_;
  bool quit_ = false;
};

}  // namespace varnex
