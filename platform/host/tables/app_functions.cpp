// Category 20: the application and its event registrations.
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/host_strings.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/host/text_convert.h"

namespace platform::host {
namespace {

void GetTitle(HostByteString* out) { AssignOut(out, CurrentHostState().title); }
void GetCaption(HostWideString* out) { AssignOut(out, CurrentHostState().caption); }
void* GetMainWindow() { return CurrentHostState().mainWindow; }
int UsesRibbon() { return CurrentHostState().usesRibbon ? 1 : 0; }

int Register(std::vector<HandlerRecordView>& records, const Slot* record, std::size_t size,
             const char* what) {
  HandlerRecordView view{record};
  HostState& state = CurrentHostState();
  if (!view.IsValid(size)) {
    state.Record(std::string("refused ") + what + " record");
    return 0;
  }
  records.push_back(view);
  state.Record(std::string("registered ") + what + " record");
  return 1;
}

int RegisterDocEventHandlers(const Slot* record) {
  return Register(CurrentHostState().docEventRecords, record, kDocEventRecordSize, "document-event");
}
int RegisterMessageFilter(const Slot* record) {
  return Register(CurrentHostState().messageFilterRecords, record, kMessageFilterRecordSize,
                  "message-filter");
}
int RegisterAppEventHandlers(const Slot* record) {
  return Register(CurrentHostState().appEventRecords, record, kAppEventRecordSize, "application-event");
}

Toolbar* FindToolbar(const char* name) { return CurrentHostState().ui->FindToolbar(ByteArg(name)); }
MenuBar* GetMenuBar() { return &CurrentHostState().ui->menuBar; }
// Classic hosts have no ribbon.
RibbonBar* GetRibbonBar() {
  HostState& state = CurrentHostState();
  return state.usesRibbon ? &state.ui->ribbon : nullptr;
}

Document* GetActiveDocument() { return CurrentHostState().documents->active(); }
void ActivateDocument(Document* handle) {
  DocumentModel& documents = *CurrentHostState().documents;
  if (Document* document = documents.Find(handle)) documents.Activate(*document);
}

// The frame itself is the window handle the plug-in gets.
void* CreateDocumentFrame(const char16_t* title, std::int32_t /*one*/, const std::uintptr_t* completion) {
  HostState& state = CurrentHostState();
  DocumentFrame* frame = state.documents->CreateFrame(std::u16string(WideArg(title)), completion);
  state.Record("document frame " + Utf8(frame->title));
  return frame;
}

int HasCommandLineSwitch(const char16_t* name) {
  return CurrentHostState().commandLine.count(std::u16string(WideArg(name))) != 0 ? 1 : 0;
}

// The switch's value number `index`; 0 when the switch or value is missing.
int GetCommandLineValue(const char16_t* name, std::int32_t index, HostWideString* out) {
  const auto& switches = CurrentHostState().commandLine;
  auto found = switches.find(std::u16string(WideArg(name)));
  if (found == switches.end() || index < 0 || static_cast<std::size_t>(index) >= found->second.size())
    return 0;
  AssignOut(out, found->second[static_cast<std::size_t>(index)]);
  return 1;
}

}  // namespace

void RegisterAppFunctions(HostFunctionTables& tables) {
  tables.Add(20, 0, GetTitle);
  tables.Add(20, 2, GetCaption);
  tables.Add(20, 7, FindToolbar);
  tables.Add(20, 8, GetMenuBar);
  tables.Add(20, 21, RegisterAppEventHandlers);
  tables.Add(20, 24, GetActiveDocument);
  tables.Add(20, 25, ActivateDocument);
  tables.Add(20, 26, RegisterDocEventHandlers);
  tables.Add(20, 36, GetMainWindow);
  tables.Add(20, 57, CreateDocumentFrame);
  tables.Add(20, 61, UsesRibbon);
  tables.Add(20, 65, HasCommandLineSwitch);
  tables.Add(20, 67, GetCommandLineValue);
  tables.Add(20, 69, RegisterMessageFilter);
  tables.Add(20, 81, GetRibbonBar);
}

}  // namespace platform::host
