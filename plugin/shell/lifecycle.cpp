#include "plugin/shell/lifecycle.h"

#include <memory>

#include "platform/dialogs/window_message.h"
#include "platform/system/com_apartment.h"
#include "plugin/docs/doc_info_list.h"
#include "plugin/res/module_instance.h"
#include "plugin/shell/app_event_handlers.h"
#include "plugin/shell/commands.h"
#include "plugin/shell/doc_event_handlers.h"
#include "plugin/shell/file_page_places.h"
#include "plugin/shell/host_entry.h"
#include "plugin/shell/kept_copies_command.h"
#include "plugin/shell/kept_copies_report.h"
#include "plugin/shell/message_view.h"
#include "plugin/shell/module_document_delegate.h"
#include "plugin/shell/open_and_save_menu.h"
#include "plugin/shell/plugin_manager.h"
#include "plugin/shell/recent_files.h"
#include "plugin/shell/tarnwick_app.h"
#include "plugin/ui/dialog_request_delegate.h"
#include "plugin/util/message_text.h"

namespace tarnwick {
namespace {

// Gives the host the application's answer as 1 or 0. A call without client data or without a
// message counts as not handled.
int FilterMessage(void* clientData, const platform::dialogs::WindowMessage* message) {
  auto* app = static_cast<CTarnwickApp*>(clientData);
  if (app == nullptr || message == nullptr) return 0;
  return app->PreTranslateMessage(*message) ? 1 : 0;
}

// Handlers not set here stay 0 from the record's own initialisation. The offsets are the host's
// 32-bit ones: kDocumentSaved is 28 and lands in slot 28 / 4 = 7, while slot 0 holds the
// documented size, 164.
std::unique_ptr<host::DocEventRecord> MakeDocEventRecord(CTarnwickApp& app) {
  auto record = std::make_unique<host::DocEventRecord>();
  record->SetClientData(&app);
  record->SetHandler(host::doc_event::kDocumentOpened, &HostEntry<&OnDocumentOpened>::Call);
  record->SetHandler(host::doc_event::kDocumentSaved, &HostUserEntry<&OnDocumentSaved>::Call);
  record->SetHandler(host::doc_event::kBeforeClose, &HostUserEntry<&OnBeforeClose>::Call);
  record->SetHandler(host::doc_event::kFileClosed, &HostEntry<&OnFileClosed>::Call);
  record->SetHandler(host::doc_event::kBeforeSave, &HostUserEntry<&OnBeforeSave>::Call);
  record->SetHandler(host::doc_event::kWillReload, &HostEntry<&OnWillReload>::Call);
  return record;
}

// This record is full: 12 bytes make three slots, with the size in 0, the client data in 1 and the
// filter, at offset 8, in 2.
std::unique_ptr<host::MessageFilterRecord> MakeMessageFilterRecord(CTarnwickApp& app) {
  auto record = std::make_unique<host::MessageFilterRecord>();
  record->SetClientData(&app);
  record->SetHandler(host::message_filter::kFilterMessage, &HostEntry<&FilterMessage>::Call);
  return record;
}

std::unique_ptr<host::AppEventRecord> MakeAppEventRecord(CTarnwickApp& app) {
  auto record = std::make_unique<host::AppEventRecord>();
  record->SetClientData(&app);
  record->SetHandler(host::app_event::kLanguageChanged, &HostEntry<&OnLanguageChanged>::Call);
  record->SetHandler(host::app_event::kCommandLine, &HostUserEntry<&OnCommandLine>::Call);
  record->SetHandler(host::app_event::kRecentFilesChanged, &HostEntry<&OnRecentFilesChanged>::Call);
  return record;
}

void OpenLanguageResource(CTarnwickApp& app) {
  if (app.languageHandle != nullptr) return;
  app.languageHandle = host::HostLang::Open(res::ModuleInstance());
  host::HostLang::SelectLanguage(app.languageHandle, host::HostLang::GetCurrentLanguage());
  // The module's texts load from it from now on.
  UseMessageLanguage(app.languageHandle);
}

}  // namespace

int ExportTablesCallback() { return 1; }

// Answers 1 even when the host has no plug-in manager table, because the module can run without
// those two handlers.
int ImportAndRegisterCallback() {
  RegisterWithPluginManager();
  return 1;
}

int InitCallback() {
  CTarnwickApp& app = TheApp();
  // Requests ask the user through the module's dialogs; a new start asks
  // afresh (nothing entered earlier pre-fills a prompt).
  InstallRequestDelegate(std::make_unique<DialogRequestDelegate>());
  // Document sessions ask and tell through the module's dialogs too.
  InstallDocumentDelegate(MakeModuleDocumentDelegate());
  // A new document-event record every time; the host keeps the latest.
  app.docEventRecord = MakeDocEventRecord(app);
  // Without the document events no save would reach the server and no
  // close would end its session: the module must not start.
  if (host::HostApp::RegisterDocEventHandlers(app.docEventRecord.get()) == 0) return 0;
  if (!app.messageFilterRecord) {
    app.messageFilterRecord = MakeMessageFilterRecord(app);
    host::HostApp::RegisterMessageFilter(app.messageFilterRecord.get());
  }
  if (!app.appEventRecord) {
    app.appEventRecord = MakeAppEventRecord(app);
    host::HostApp::RegisterAppEventHandlers(app.appEventRecord.get());
  }
  OpenLanguageResource(app);
  platform::system::InitializeComApartment();
  RegisterFilePagePlaces();
  LoadRecentFilesIntoHost();
  BuildCommandUI();
  AddKeptCopiesCommand();
  ReportKeptLocalCopies();
  return 1;
}

int UnloadCallback() {
  CTarnwickApp& app = TheApp();
  // Sessions outlive the unload, but their messages need the host.
  DocInfoList::Process().KeepUnsavedLocalCopies();
  app.openMenuManager.reset();
  app.saveMenuManager.reset();
  RemoveCommandUI();
  RemoveKeptCopiesCommand();
  app.messageView.reset();
  if (app.languageHandle != nullptr) {
    UseMessageLanguage(nullptr);
    host::HostLang::Close(app.languageHandle);
    app.languageHandle = nullptr;
  }
  // The host is not told: it must not call these handlers after unload.
  app.docEventRecord.reset();
  app.messageFilterRecord.reset();
  app.appEventRecord.reset();
  platform::system::UninitializeComApartment();
  ReleaseFilePagePages();
  return 1;
}

}  // namespace tarnwick
