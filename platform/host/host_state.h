// What the substitute host knows about itself and what plug-ins registered
// with it. One instance per host process; the table functions reach it
// through CurrentHostState().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/plugin_records.h"

namespace platform::host {

// A message box as the host shows it; returns the button pressed
// (1 OK, 2 Cancel, 6 Yes, 7 No).
struct MessageBoxRequest {
  std::u16string text;
  std::u16string caption;
  std::uint32_t style = 0;
  void* owner = nullptr;
};
using MessageBoxPresenter = std::function<std::int32_t(const MessageBoxRequest&)>;

struct ExtensionTable {
  std::string name;
  std::int32_t version = 0;
  std::vector<void*> functions;
};

// Handlers given to "VXPluginsMgr Extension HFT", by module name.
using CommandLineHandlerFn = void (*)(void* clientData);
using OpenUrlHandlerFn = int (*)(const char16_t* address);

// A module's language resource opened by HostLang.Open.
struct LanguageResource {
  const void* module = nullptr;  // the module's instance handle
  std::uint32_t languageId = 0;
};

struct HostState {
  // Identity.
  std::string title = "Varnex Reader";
  std::u16string caption = u"Varnex Reader";
  bool usesRibbon = true;
  std::uint32_t languageId = 0x0409;
  void* mainWindow = nullptr;

  // What plug-ins registered.
  std::vector<HandlerRecordView> docEventRecords;
  std::vector<HandlerRecordView> messageFilterRecords;
  std::vector<HandlerRecordView> appEventRecords;
  std::map<std::string, CommandLineHandlerFn> commandLineHandlers;
  std::map<std::string, OpenUrlHandlerFn> openUrlHandlers;

  // Tables published by host components, found by name and version.
  std::vector<std::unique_ptr<ExtensionTable>> extensionTables;

  // Language resources open, owned here; handles are their addresses.
  std::vector<std::unique_ptr<LanguageResource>> languages;

  // Cursor kind last set (0 normal, 9 busy).
  std::int32_t cursor = 0;

  // How message boxes are shown; without one every box answers Cancel.
  MessageBoxPresenter messageBox;

  // Everything above that a plug-in did, in order, for transcripts and tests.
  std::vector<std::string> events;
  void Record(std::string event) { events.push_back(std::move(event)); }
};

HostState& CurrentHostState();

// Publishes the plug-in manager extension table in `state`.
void PublishPluginManagerTable(HostState& state);

}  // namespace platform::host
