#include "host/host_session.h"

#include <filesystem>

#include "host/commands.h"
#include "host/message_pump_hook.h"
#include "platform/host/text_convert.h"

namespace varnex {
namespace {

using platform::host::HandlerRecordView;

constexpr std::size_t kCommandLineHandlerOffset = platform::host::app_event::kCommandLine;
const char* const kModuleName = "Tarnwick.vpi";

}  // namespace

HostSession::HostSession(platform::host::HostState& state, platform::dialogs::Console& console)
    : state_(state), console_(console) {}

HostSession::~HostSession() { Quit(); }

void HostSession::Configure(const HostOptions& options) {
  state_.title = options.editor ? "Varnex TalvoPDF" : "Varnex Reader";
  state_.caption = platform::host::Utf16(state_.title);
  state_.usesRibbon = options.ribbon;
  state_.commandLine.clear();
  if (options.viewSPDoc)
    state_.commandLine[u"ViewSPDoc"].push_back(platform::host::Utf16(*options.viewSPDoc));
  files_ = options.files;

  const std::string settingsDir = options.settingsDir.empty() ? DefaultSettingsDir() : options.settingsDir;
  std::string error;
  // The store outlives this session; the host's notices go where this
  // session's own reports do.
  state_.settings = platform::host::OpenSqliteSettings(
      settingsDir, error, [&state = state_](const std::string& text) { state.Notify(text); });
  if (!state_.settings) console_.WriteLine("varnex: settings unavailable: " + error);

  platform::host::PublishPluginManagerTable(state_);
  platform::host::RegisterAllHostFunctions(tables_);
  platform::host::UseHostFunctionTables(&tables_);
}

bool HostSession::LoadPlugin(const std::string& pluginsDir, std::string& error) {
  plugin_ = std::make_unique<platform::host::PluginHost>(state_, tables_);
  const std::string path = (std::filesystem::path(pluginsDir) / kModuleName).string();
  if (!plugin_->Open(path, error) || !plugin_->Start(error)) return false;
  console_.WriteLine(state_.title + ": loaded " + path);
  CallCommandLineHandler();
  // What the command line started (an open) may have posted messages.
  PumpPostedMessages();
  for (const std::string& file : files_) {
    OpenCommand(*this, file);
    PumpPostedMessages();
  }
  return true;
}

// The command line goes to the plug-in once, at start: through its
// application-event record, or else through the plug-in manager.
void HostSession::CallCommandLineHandler() {
  using Handler = void(void*);
  for (const HandlerRecordView& record : state_.appEventRecords) {
    if (Handler* handler = record.Handler<Handler>(kCommandLineHandlerOffset)) {
      handler(record.ClientData());
      return;
    }
  }
  auto found = state_.commandLineHandlers.find(kModuleName);
  if (found != state_.commandLineHandlers.end() && found->second != nullptr) found->second(nullptr);
}

void HostSession::Quit() {
  if (quit_) return;
  quit_ = true;
  // Page windows belong to page objects the plug-in frees at unload.
  state_.ui->CloseFilePage();
  if (plugin_) plugin_->Unload();
  // Releases the ribbon's client data and drops the documents without
  // events: the plug-in is gone, and the PDF library must not outlive them.
  platform::host::ResetHostModels(state_);
}

}  // namespace varnex
