// Category 20: the application and its event registrations.
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/host_strings.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/host/text_convert.h"

namespace platform::host {
namespace {

// The getters read CurrentHostState() at each call, so a changed title or caption shows up at the
// plug-in's next request.
void GetTitle(HostByteString* out) { AssignOut(out, CurrentHostState().title); }
void GetCaption(HostWideString* out) { AssignOut(out, CurrentHostState().caption); }
void* GetMainWindow() { return CurrentHostState().mainWindow; }
int UsesRibbon() { return CurrentHostState().usesRibbon ? 1 : 0; }

// Shared by the three registration functions; returns 1 when the record is accepted and 0 when it
// is refused. The template parameter supplies the exact size that slots[0] must hold, so a record
// declaring a larger or smaller size is turned away.
template <typename Record>
int Register(std::vector<HandlerRecordView>& records, const Record* record, const char* what) {
  // A null record becomes a view with null slots, which IsValid() rejects before reading the size.
  HandlerRecordView view{record != nullptr ? record->slots : nullptr};
  HostState& state = CurrentHostState();
  if (!view.IsValid(Record::kDocumentedSize)) {
    state.Record(std::string("refused ") + what + " record");
    return 0;
  }
  // The view keeps a pointer to the plug-in's slots, not a copy, so the record must stay alive and
  // in place while the host uses the list. Nothing looks for duplicates: registering the same
  // record twice adds two views.
  records.push_back(view);
  state.Record(std::string("registered ") + what + " record");
  return 1;
}

int RegisterDocEventHandlers(tarnwick::host::DocEventRecord* record) {
  return Register(CurrentHostState().docEventRecords, record, "document-event");
}
int RegisterMessageFilter(tarnwick::host::MessageFilterRecord* record) {
  return Register(CurrentHostState().messageFilterRecords, record, "message-filter");
}
int RegisterAppEventHandlers(tarnwick::host::AppEventRecord* record) {
  return Register(CurrentHostState().appEventRecords, record, "application-event");
}

Toolbar* FindToolbar(const char* name) { return CurrentHostState().ui->FindToolbar(ByteArg(name)); }
MenuBar* GetMenuBar() { return &CurrentHostState().ui->menuBar; }
// Classic hosts have no ribbon.
RibbonBar* GetRibbonBar() {
  HostState& state = CurrentHostState();
  // Tests the same flag as UsesRibbon(), so the two answers agree: a plug-in told 0 there gets
  // null here, although the ui object has a ribbon member.
  return state.usesRibbon ? &state.ui->ribbon : nullptr;
}

Document* GetActiveDocument() { return CurrentHostState().documents->active(); }
void ActivateDocument(Document* handle) {
  DocumentModel& documents = *CurrentHostState().documents;
  // The handle is looked up among the host's documents before use, so one that Find() does not
  // recognise leaves the active document unchanged.
  if (Document* document = documents.Find(handle)) documents.Activate(*document);
}

// The frame itself is the window handle the plug-in gets; `completion` is
// called when it closes.
void* CreateDocumentFrame(const char16_t* title, std::int32_t /*one*/, FrameCompletionRecord* completion) {
  // The integer argument is ignored. The title is copied into a string of its own, while
  // `completion` is passed on as the plug-in's pointer.
  HostState& state = CurrentHostState();
  DocumentFrame* frame = state.documents->CreateFrame(std::u16string(WideArg(title)), completion);
  state.Record("document frame " + Utf8(frame->title));
  return frame;
}

// Tests for the switch alone, so one given without values answers 1 here while
// GetCommandLineValue() answers 0 for it at any index.
int HasCommandLineSwitch(const char16_t* name) {
  return CurrentHostState().commandLine.count(std::u16string(WideArg(name))) != 0 ? 1 : 0;
}

// The switch's value number `index`; 0 when the switch or value is missing.
int GetCommandLineValue(const char16_t* name, std::int32_t index, HostWideString* out) {
  const auto& switches = CurrentHostState().commandLine;
  auto found = switches.find(std::u16string(WideArg(name)));
  // The negative test comes before the cast to an unsigned type. With two values, indexes 0 and 1
  // pass, while 2 and -1 return 0 and leave `out` unwritten.
  if (found == switches.end() || index < 0 || static_cast<std::size_t>(index) >= found->second.size())
    return 0;
  AssignOut(out, found->second[static_cast<std::size_t>(index)]);
  return 1;
}

}  // namespace

// Ties each operation to the function that serves it. A function defined above stays out of a
// plug-in's reach until it is added here, since plug-ins obtain host functions by looking them up
// in these tables.
void RegisterAppFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostApp::GetTitle>(GetTitle);
  tables.Add<operations::HostApp::GetCaption>(GetCaption);
  tables.Add<operations::HostApp::FindToolbar>(FindToolbar);
  tables.Add<operations::HostApp::GetMenuBar>(GetMenuBar);
  tables.Add<operations::HostApp::RegisterAppEventHandlers>(RegisterAppEventHandlers);
  tables.Add<operations::HostApp::GetActiveDocument>(GetActiveDocument);
  tables.Add<operations::HostApp::ActivateDocument>(ActivateDocument);
  tables.Add<operations::HostApp::RegisterDocEventHandlers>(RegisterDocEventHandlers);
  tables.Add<operations::HostApp::GetMainWindow>(GetMainWindow);
  tables.Add<operations::HostApp::CreateDocumentFrame>(CreateDocumentFrame);
  tables.Add<operations::HostApp::UsesRibbon>(UsesRibbon);
  tables.Add<operations::HostApp::HasCommandLineSwitch>(HasCommandLineSwitch);
  tables.Add<operations::HostApp::GetCommandLineValue>(GetCommandLineValue);
  tables.Add<operations::HostApp::RegisterMessageFilter>(RegisterMessageFilter);
  tables.Add<operations::HostApp::GetRibbonBar>(GetRibbonBar);
}

}  // namespace platform::host
