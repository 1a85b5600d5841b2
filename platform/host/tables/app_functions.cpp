// Category 20: the application and its event registrations.
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/host_strings.h"
#include "platform/host/tables/table_registrars.h"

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

}  // namespace

void RegisterAppFunctions(HostFunctionTables& tables) {
  tables.Add(20, 0, GetTitle);
  tables.Add(20, 2, GetCaption);
  tables.Add(20, 21, RegisterAppEventHandlers);
  tables.Add(20, 26, RegisterDocEventHandlers);
  tables.Add(20, 36, GetMainWindow);
  tables.Add(20, 61, UsesRibbon);
  tables.Add(20, 69, RegisterMessageFilter);
}

}  // namespace platform::host
