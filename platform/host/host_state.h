// What the substitute host knows about itself and what plug-ins registered
// with it. One instance per host process; the table functions reach it
// through CurrentHostState().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/host/document_model.h"
#include "platform/host/handle_pool.h"
#include "platform/host/host_objects.h"
#include "platform/host/host_operations.h"
#include "platform/host/plugin_records.h"
#include "platform/host/settings/settings_store.h"
#include "platform/host/ui_actions.h"
#include "platform/host/ui_model.h"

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

  // Sets function `Listed` (tarnwick::host::Table::Name, sdk/host_extensions.h);
  // does not compile for a function of another type.
  template <typename Listed, typename Function>
  void Set(Function* function) {
    static_assert(std::is_same_v<Function, typename Listed::Signature>,
                  "the extension function's type is not the signature host_operations.def gives");
    const auto index = static_cast<std::size_t>(Listed::kIndex);
    if (functions.size() <= index) functions.resize(index + 1, nullptr);
    functions[index] = reinterpret_cast<void*>(function);
  }
};

// Handlers given to the plug-in manager table, by module name.
using operations::CommandLineHandlerFn;
using operations::OpenUrlHandlerFn;

// A module's language resource opened by HostLang.Open.
struct LanguageResource {
  const void* module = nullptr;  // the module's instance handle
  std::uint32_t languageId = 0;
};

// Raises document events on every registered document-event record, in
// the order the records were registered.
class RegisteredDocumentEvents final : public DocumentEvents {
 public:
  explicit RegisteredDocumentEvents(const std::vector<HandlerRecordView>& records) : records_(records) {}
  void Opened(Document& document) override;
  bool BeforeSave(Document& document) override;
  void Saved(Document& document, std::int32_t flag) override;
  void BeforeClose(Document& document) override;
  void FileClosed(const std::filesystem::path& path) override;
  void WillReload(Document& document) override;

 private:
  const std::vector<HandlerRecordView>& records_;
};

// The host's own reports (a file that cannot be opened, a refused save).
using HostNotice = std::function<void(const std::string& text)>;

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

  // The user interface, the documents and the settings.
  std::unique_ptr<UiModel> ui = std::make_unique<UiModel>();
  RegisteredDocumentEvents documentEvents{docEventRecords};
  std::unique_ptr<DocumentModel> documents = std::make_unique<DocumentModel>(documentEvents);
  std::unique_ptr<SettingsStore> settings;  // null: every settings call fails or reads empty

  // The recent-file groups plug-ins fill, and the host's limit for them.
  std::vector<RecentGroup> recentGroups;
  std::int32_t recentLimit = 10;

  // Command-line switches by name ("ViewSPDoc"), each with its values.
  std::map<std::u16string, std::vector<std::u16string>> commandLine;

  // Objects plug-ins create through the tables.
  HandlePool<HostBitmap> bitmaps;
  HandlePool<HostPointerArray> arrays;
  HandlePool<HostStream> streams;
  HandlePool<ProgressBar> progressBars;

  // The window the file pages' site-entry windows are created in.
  void* filePageWindow = nullptr;

  // How the host shows things; each may be empty (then nothing is shown,
  // a popped-up menu picks nothing).
  ProgressPresenter progressView;
  std::function<void(bool busy)> busyView;
  MenuChooser menuChooser;
  HostNotice notice;
  void Notify(const std::string& text) {
    if (notice) notice(text);
  }

  // Everything above that a plug-in did, in order, for transcripts and tests.
  std::vector<std::string> events;
  void Record(std::string event) { events.push_back(std::move(event)); }

  // The (category, entry) pairs a plug-in asked for that the tables lack;
  // each is recorded in `events` the first time only.
  std::set<std::pair<std::uint32_t, std::uint32_t>> missingOperations;
};

HostState& CurrentHostState();

// Gives `state` a fresh user interface, no documents, frames, recent
// groups, bars or plug-in objects; the ribbon's client data is released
// first. Registrations, settings and presenters stay.
void ResetHostModels(HostState& state);

// Publishes the plug-in manager extension table in `state`.
void PublishPluginManagerTable(HostState& state);

}  // namespace platform::host
