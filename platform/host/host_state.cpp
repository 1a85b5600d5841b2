#include "platform/host/host_state.h"

namespace platform::host {
namespace {

const char* const kPluginManagerTable = "VXPluginsMgr Extension HFT";

int RegisterCommandLineHandler(const char* moduleName, CommandLineHandlerFn handler) {
  if (moduleName == nullptr || handler == nullptr) return 0;
  HostState& state = CurrentHostState();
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
  state.ui->ReleaseClientData();
  state.ui = std::make_unique<UiModel>();
  state.documents = std::make_unique<DocumentModel>(state.documentEvents);
  state.recentGroups.clear();
  state.bitmaps.Clear();
  state.arrays.Clear();
  state.streams.Clear();
  state.progressBars.Clear();
}

void PublishPluginManagerTable(HostState& state) {
  for (const auto& table : state.extensionTables) {
    if (table->name == kPluginManagerTable) return;
  }
  auto table = std::make_unique<ExtensionTable>();
  table->name = kPluginManagerTable;
  table->version = 1;
  table->functions = {reinterpret_cast<void*>(&RegisterCommandLineHandler),
                      reinterpret_cast<void*>(&RegisterOpenUrlHandler)};
  state.extensionTables.push_back(std::move(table));
}

}  // namespace platform::host
