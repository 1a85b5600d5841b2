#include "platform/host/host_state.h"

namespace platform::host {
namespace {

int RegisterCommandLineHandler(const char* moduleName, CommandLineHandlerFn handler) {
  if (moduleName == nullptr || handler == nullptr) return 0;
  HostState& state = CurrentHostState();
  // Registering the same module name again replaces its earlier handler.
  state.commandLineHandlers[moduleName] = handler;
  state.Record(std::string("plug-in manager: command-line handler for ") + moduleName);
  return 1;
}

int RegisterOpenUrlHandler(const char* moduleName, OpenUrlHandlerFn handler) {
  if (moduleName == nullptr || handler == nullptr) return 0;
  HostState& state = CurrentHostState();
  state.openUrlHandlers[moduleName] = handler;
  state.Record(std::string("plug-in manager: open-by-address handler for ") + moduleName);
  return 1;
}

}  // namespace

HostState& CurrentHostState() {
  static HostState state;
  return state;
}

void ResetHostModels(HostState& state) {
  // Must run before the next line destroys the model that holds the client data.
  state.ui->ReleaseClientData();
  state.ui = std::make_unique<UiModel>();
  // The new model raises events through the same documentEvents, which refers to docEventRecords,
  // so records registered before the reset still receive them.
  state.documents = std::make_unique<DocumentModel>(state.documentEvents);
  state.recentGroups.clear();
  state.bitmaps.Clear();
  state.arrays.Clear();
  state.streams.Clear();
  state.progressBars.Clear();
}

void PublishPluginManagerTable(HostState& state) {
  namespace listed = tarnwick::host::PluginManager;
  for (const auto& table : state.extensionTables) {
    if (table->name == listed::kTableName) return;
  }
  auto table = std::make_unique<ExtensionTable>();
  table->name = listed::kTableName;
  table->version = listed::kTableVersion;
  table->Set<listed::RegisterCommandLineHandler>(RegisterCommandLineHandler);
  table->Set<listed::RegisterOpenUrlHandler>(RegisterOpenUrlHandler);
  state.extensionTables.push_back(std::move(table));
}

}  // namespace platform::host
