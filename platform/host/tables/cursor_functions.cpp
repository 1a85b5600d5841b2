// Category 30: cursors and message boxes.
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/tables/table_registrars.h"

namespace platform::host {
namespace {

constexpr std::int32_t kCancel = 2;

// A cursor handle is its kind, offset so that the normal cursor is not null.
void* LoadCursor(std::int32_t kind) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(kind) + 1); }

constexpr std::int32_t kBusyCursor = 9;
// The busy view hears of every change between the busy cursor and others.
void SetCursor(void* cursor) {
  if (cursor == nullptr) return;
  HostState& state = CurrentHostState();
  const bool wasBusy = state.cursor == kBusyCursor;
  state.cursor = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(cursor) - 1);
  const bool busy = state.cursor == kBusyCursor;
  if (busy != wasBusy && state.busyView) state.busyView(busy);
}

std::int32_t MessageBox(const char16_t* text, std::uint32_t style, const char16_t* caption, std::int32_t,
                        void* owner) {
  HostState& state = CurrentHostState();
  MessageBoxRequest request{text ? text : u"", caption ? caption : u"", style, owner};
  state.Record("message box");
  return state.messageBox ? state.messageBox(request) : kCancel;
}

void PrepareDialog(void*) {}

}  // namespace

void RegisterCursorFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostCursor::Load>(LoadCursor);
  tables.Add<operations::HostCursor::Set>(SetCursor);
  tables.Add<operations::HostCursor::MessageBox>(MessageBox);
  tables.Add<operations::HostCursor::PrepareDialog>(PrepareDialog);
}

}  // namespace platform::host
